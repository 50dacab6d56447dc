// The single test that decides which values each property keeps.
#pragma once

#include <cstdint>
#include <string_view>

namespace cssfilter {

// Whether `property` (an id of the property table, -1 for an unknown name)
// accepts `value` (already trimmed on the right). Tests look at a lower-cased
// copy; shorthands and a fixed set of other properties accept nothing.
bool isValidValue(std::int16_t property, std::string_view value);

}  // namespace cssfilter
