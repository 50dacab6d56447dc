// Character classes and case of the "C" locale, over bytes: white space is
// the space and 0x09 to 0x0D, lower-casing touches A to Z only, and bytes of
// 0x80 and above are never letters, digits or white space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cssfilter {

constexpr bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char toLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text`, in any letter case, is `lowerWord` (written in lower case).
constexpr bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (toLowerAscii(text[i]) != lowerWord[i]) return false;
    }
    return true;
}

void trimRight(std::string& text);
void trimLeft(std::string& text);
void toLower(std::string& text);
std::string_view trimRightView(std::string_view text);
std::string lowerCopy(std::string_view text);

// Every character is a decimal digit; the empty text passes.
bool isDigits(std::string_view text);

// The pieces of `text` between runs of the delimiter characters, empty
// pieces left out.
std::vector<std::string_view> splitOnAny(std::string_view text, std::string_view delimiters);

}  // namespace cssfilter
