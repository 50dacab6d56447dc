// Names for the typed attribute records: what each attrType stands for,
// what its attrCode means, and its value in the unit the code gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cssfilter::hostblock {

// "margin-left" for 4, "display" for 1; "unknown type N" otherwise.
std::string attrTypeName(std::uint32_t attrType);

// The meaning of attrCode for this type: a display, white-space, position,
// side, break or direction name, or the unit of a length ("twips",
// "em/100", "percent"). Empty when the type has no code (stacking order,
// opacities) and the code is 0.
std::string attrCodeName(std::uint32_t attrType, std::uint32_t attrCode);

// The value in human units: "18pt", "1.5em", "50%", "128 of 255".
std::string attrValueText(std::uint32_t attrType, std::uint32_t attrCode, std::int64_t value);

}  // namespace cssfilter::hostblock
