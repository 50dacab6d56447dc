// CSS colour syntax: the test the reader applies to values and shorthand
// words, and the conversion the importer applies to stored colour values.
// Colours come out in COLORREF layout, 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cssfilter {

bool isColor(std::string_view text);

struct ParsedColor {
    std::uint32_t colorRef;  // 0x00BBGGRR
    // The fourth component of an rgba() colour as written; empty for every
    // other form.
    std::string alphaText;
};

// Nothing when the text is no colour the importer can convert.
std::optional<ParsedColor> parseColor(std::string_view text);

// A channel of rgb() (0 to 255) from digits, or from digits and "%";
// nothing for any other text.
std::optional<std::int32_t> parseColorComponent(std::string_view text);

}  // namespace cssfilter
