// CSS colour syntax: the test the reader applies to values and shorthand
// words, and the conversion the importer applies to stored colour values.
// Colours come out in COLORREF layout, 0x00BBGGRR; -1 means no colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cssfilter {

bool isColor(std::string_view text);

// `alphaText` is emptied, then receives the fourth component of an rgba()
// colour as written.
std::int32_t parseColor(std::string_view text, std::string& alphaText);

bool parseColorComponent(std::string_view text, std::int32_t& out);

}  // namespace cssfilter
