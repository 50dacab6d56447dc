// Colours the filter does not read, made into ones it does.
//
// The filter reads #rgb, #rrggbb, rgb(r,g,b) and rgba(r,g,b,a) with integer
// channels, and the named colours of CSS2 and CSS3. Everything else that
// names a colour (rgb() with fractions or spaces and "/ alpha", hsl(),
// hsla(), #rgba, #rrggbbaa, transparent, rebeccapurple) is computed here
// and written as #rrggbb, or as rgba(r,g,b,a) when it is not opaque.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lower/syntax/component_value.h"
#include "lower/values/substituted_values.h"

namespace cssfilter::lower {

// Channels 0 to 255, alpha 0 to 1; rounded only when written.
struct RgbaColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

struct ColorOutcome {
    enum class Kind : std::uint8_t {
        NotAColor,     // no colour syntax: some other word
        FilterReads,   // a colour name the filter reads as it is; `color` says which
        Color,         // a colour computed into `color`
        CurrentColor,  // currentcolor, which takes the element's colour
        Invalid,       // colour syntax that is no colour: rgb(1, 2), #abcde
    };
    Kind kind = Kind::NotAColor;
    RgbaColor color;
};

// What one component value is as a colour.
ColorOutcome readColor(const ComponentValue& value);
// The same where a colour function's arguments are read through `arguments`
// (the walk inside `value`, its var() replaced).
ColorOutcome readColor(const ComponentValue& value, SubstitutedValues&& arguments);

// Whether `lowerName` is one of the 147 named colours the filter knows.
bool isColorNameTheFilterReads(std::string_view lowerName);

// #rrggbb for an opaque colour, rgba(r,g,b,a) otherwise: channels rounded
// half up and clamped to 0..255, alpha to four decimals.
std::string writeColor(const RgbaColor& color);
// The same appended to `out`.
void appendColor(std::string& out, const RgbaColor& color);

}  // namespace cssfilter::lower
