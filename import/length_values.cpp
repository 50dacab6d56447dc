#include "import/length_values.h"

#include <array>
#include <cmath>

#include "base/ascii.h"
#include "values/number_text.h"

namespace cssfilter {
namespace {

struct SizeKeyword {
    std::string_view text;
    std::int16_t step;
};

constexpr std::array<SizeKeyword, 7> kSizeKeywords = {{
    {"xx-small", -3},
    {"x-small", -2},
    {"small", -1},
    {"medium", 0},
    {"large", 1},
    {"x-large", 2},
    {"xx-large", 3},
}};

struct UnitText {
    std::string_view text;
    LengthUnit unit;
};

constexpr std::array<UnitText, 8> kUnitTexts = {{
    {"pt", LengthUnit::Pt},
    {"px", LengthUnit::Px},
    {"em", LengthUnit::Em},
    {"cm", LengthUnit::Cm},
    {"mm", LengthUnit::Mm},
    {"pc", LengthUnit::Pc},
    {"in", LengthUnit::In},
    {"%", LengthUnit::Percent},
}};

constexpr bool isNumberCharacter(char c) { return isDigit(c) || c == '.'; }

// The size keyword that `text` is in any letter case, or null.
const SizeKeyword* sizeKeywordOf(std::string_view text) {
    for (const SizeKeyword& keyword : kSizeKeywords) {
        if (equalsIgnoringCase(text, keyword.text)) return &keyword;
    }
    return nullptr;
}

// The unit whose text equals `text` exactly, in any letter case; trailing
// spaces or further words make it no unit.
LengthUnit unitOf(std::string_view text) {
    for (const UnitText& unit : kUnitTexts) {
        if (equalsIgnoringCase(text, unit.text)) return unit.unit;
    }
    return LengthUnit::None;
}

}  // namespace

LengthValue parseLength(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && !isNumberCharacter(text[start])) ++start;
    if (start == text.size()) {
        const SizeKeyword* keyword = sizeKeywordOf(text);
        if (keyword == nullptr) return {};
        return {0, LengthUnit::SizeKeyword, keyword->text};
    }

    std::size_t end = start;
    while (end < text.size() && isNumberCharacter(text[end])) ++end;
    // A minus sign right in front belongs to the number; anything else in
    // front (a plus sign, letters) is ignored.
    if (start > 0 && text[start - 1] == '-') --start;
    if (end == text.size()) return {};  // a bare number has no unit

    LengthValue length;
    length.number = readLeadingDouble(text.substr(start, end - start));
    length.unit = unitOf(text.substr(end));
    return length;
}

std::int32_t toTwips(double number, LengthUnit unit) {
    // The multiplications and divisions go in this order, in double precision.
    switch (unit) {
        case LengthUnit::Pt: return truncateToInt32(number * 20);
        case LengthUnit::Px: return truncateToInt32(number * 1440 / 96);
        case LengthUnit::Cm: return truncateToInt32(number * 144000 / 254);
        case LengthUnit::Mm: return truncateToInt32(number * 14400 / 254);
        case LengthUnit::Pc: return truncateToInt32(number * 240);
        case LengthUnit::In: return truncateToInt32(number * 365760 / 254);
        case LengthUnit::SizeKeyword: return truncateToInt32(-220 * std::pow(1.2, number));
        case LengthUnit::Em:
        case LengthUnit::Percent:
        case LengthUnit::None: break;
    }
    return 0;
}

std::int16_t fontSizeStep(std::string_view keyword) {
    const SizeKeyword* size = sizeKeywordOf(keyword);
    return size != nullptr ? size->step : std::int16_t{0};
}

std::int32_t keywordFontSize(std::int16_t step) { return truncateToInt32(-220 * std::pow(1.2, step)); }

}  // namespace cssfilter
