// How the display property decides what a style record is: its kind, the
// code of its display attribute record, whether a FrameRecord follows that
// record, and whether the attribute writers run at all.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/property_ids.h"

namespace cssfilter {

struct DisplayRow {
    std::uint16_t kind;             // StyleRecord::StyleKind
    std::optional<std::uint32_t> code;  // no display attribute record when empty
    bool frame;
    bool converted;
};

// The row of a display value keyword id (Value::...). Keyword 0 (no display
// value, or one that is no keyword) is not decided here: see
// displayWithoutKeyword.
DisplayRow displayRowFor(std::int16_t keyword);

// Without a display keyword a style is a paragraph style; it is a table cell
// with a frame when one of the box properties has a value.
DisplayRow displayWithoutKeyword(bool boxPropertyGiven);

// The properties whose presence gives a style without a display value a
// frame, in the order they are tested. border-color and border-width are not
// among them.
constexpr std::array<std::int16_t, 24> kBoxProperties = {
    Property::Border,            Property::BorderTop,         Property::BorderLeft,
    Property::BorderRight,       Property::BorderBottom,      Property::Padding,
    Property::PaddingTop,        Property::PaddingLeft,       Property::PaddingRight,
    Property::PaddingBottom,     Property::VerticalAlign,     Property::BorderStyle,
    Property::BorderBottomColor, Property::BorderBottomStyle, Property::BorderBottomWidth,
    Property::BorderLeftColor,   Property::BorderLeftStyle,   Property::BorderLeftWidth,
    Property::BorderRightColor,  Property::BorderRightStyle,  Property::BorderRightWidth,
    Property::BorderTopColor,    Property::BorderTopStyle,    Property::BorderTopWidth,
};

}  // namespace cssfilter
