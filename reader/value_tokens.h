// Text operations and syntax tests on declaration values. Character classes
// are those of the "C" locale: white space is space and 0x09 to 0x0D,
// lower-casing touches A to Z only, bytes 0x80 and above are never letters,
// digits or white space.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "model/css_factory.h"  // stripQuotes, withoutQuotes

namespace cssfilter {

// Removes spaces inside "rgb(" ... ")" and "rgba(" ... ")" groups.
void compactColorFunctions(std::string& text);

// The words of a declaration value, as the shorthand handlers examine
// them: one layer of quotes stripped, colour functions compacted, then cut
// at each space, any white space after it belonging to the cut. An empty
// value gives one empty word, trailing white space no extra word.
std::vector<std::string> splitWords(std::string_view value);

bool isNumber(std::string_view text);
bool isLength(std::string_view text);
// isLength of the text with A to Z lower-cased, without the copy.
bool isLengthIgnoringCase(std::string_view text);
bool isInteger(std::string_view text);
bool isBorderStyle(std::string_view text);
// 2, 4 or 6 for thin, medium, thick (any letter case); 0 otherwise.
int borderWidthPixels(std::string_view text);

}  // namespace cssfilter
