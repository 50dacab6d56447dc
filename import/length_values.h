// CSS lengths as the importer's writers read them: a value text split into
// a number and a unit, absolute lengths converted into twips (1/1440 inch),
// and the seven absolute font-size keywords ranked by step.
//
// Nothing here allocates. Numbers come from the value text as atof reads them and may be as large as
// a double allows; every conversion into an integer truncates toward zero and
// saturates at the 32-bit range, so no input overflows.
#pragma once

#include <cstdint>
#include <string_view>

namespace cssfilter {

enum class LengthUnit : std::uint8_t {
    None = 0,  // no usable unit: the length counts as not given
    Pt = 1,
    Px = 2,  // 96 per inch
    Em = 3,
    Cm = 4,
    Mm = 5,
    Pc = 6,
    In = 7,
    Percent = 8,
    SizeKeyword = 9,  // xx-small ... xx-large, no number
};

struct LengthValue {
    double number = 0;
    LengthUnit unit = LengthUnit::None;
    // The size keyword in lower case, for LengthUnit::SizeKeyword: a view of
    // a constant table, so that reading a length allocates nothing.
    std::string_view keyword;
};

// pt, px, cm, mm, pc or in: the units that toTwips converts.
constexpr bool isAbsolute(LengthUnit unit) {
    return unit == LengthUnit::Pt || unit == LengthUnit::Px || unit == LengthUnit::Cm || unit == LengthUnit::Mm ||
           unit == LengthUnit::Pc || unit == LengthUnit::In;
}

LengthValue parseLength(std::string_view text);

// Twips of an absolute length; 0 for em, percent and no unit; for a size
// keyword -220 x 1.2^number. Truncated toward zero and saturated.
std::int32_t toTwips(double number, LengthUnit unit);
inline std::int32_t toTwips(const LengthValue& length) { return toTwips(length.number, length.unit); }

// -3 (xx-small) to 3 (xx-large), any letter case; 0 for any other text.
std::int16_t fontSizeStep(std::string_view keyword);

// The font size of a size step in negative twips: -220 x 1.2^step, truncated.
std::int32_t keywordFontSize(std::int16_t step);

}  // namespace cssfilter
