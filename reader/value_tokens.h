// Text operations and syntax tests on declaration values. Character classes
// are those of the "C" locale: white space is space and 0x09 to 0x0D,
// lower-casing touches A to Z only, bytes 0x80 and above are never letters,
// digits or white space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/css_factory.h"  // stripQuotes

namespace cssfilter {

constexpr bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char toLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void trimRight(std::string& text);
void trimLeft(std::string& text);
void toLower(std::string& text);
std::string_view trimRightView(std::string_view text);
std::string lowerCopy(std::string_view text);

// Removes spaces inside "rgb(" ... ")" and "rgba(" ... ")" groups.
void compactColorFunctions(std::string& text);

// The words of a declaration value (see the shorthand handlers).
std::vector<std::string> splitWords(std::string_view value);

// The maximal runs of characters that are not delimiters.
std::vector<std::string_view> splitOnAny(std::string_view text, std::string_view delimiters);

bool isNumber(std::string_view text);
bool isLength(std::string_view text);
bool isInteger(std::string_view text);
bool isDigits(std::string_view text);
bool isBorderStyle(std::string_view text);
// 2, 4 or 6 for thin, medium, thick (any letter case); 0 otherwise.
int borderWidthPixels(std::string_view text);

}  // namespace cssfilter
