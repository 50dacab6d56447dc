// Texts of the CSS reference: Markdown code spans and lists, numbers in
// hexadecimal, and record fields and colours as the reference shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostdata/style_record.h"

namespace cssfilter::css_support {

// `text` as a code span (a bar escaped for tables); "(empty)" for nothing.
std::string code(std::string_view text);
std::string joined(const std::vector<std::string>& items, std::string_view separator);
// The items joined, or "nothing".
std::string orNothing(const std::vector<std::string>& items, std::string_view separator = "; ");
std::string hex(std::uint32_t value, int digits);
// UTF-16 as ASCII, anything else as "?".
std::string narrow(std::u16string_view text);
std::string yesNo(bool value);
// A COLORREF as #RRGGBB, or what the marker values mean.
std::string colorRefText(std::uint32_t colorRef);
// The value of a record field as the reference shows it.
std::string fieldValueText(const FieldLayout& field, const StyleRecordFields& fields);

}  // namespace cssfilter::css_support
