// The value of a number token's text (sign, digits, fraction, exponent),
// independent of the locale, as the nearest double: too large a number
// becomes the largest double of its sign, too small a one zero.
#pragma once

#include <string_view>

namespace cssfilter::lower {

// `text` is a number as the tokenizer reads one: an optional sign, digits,
// optionally "." and digits, optionally "e" or "E", a sign and digits.
double numberValue(std::string_view text);

// The same through std::from_chars alone, for every text: what
// numberValue() gives where it reads the digits itself.
double numberValueByFromChars(std::string_view text);

}  // namespace cssfilter::lower
