/*
 * Trims, lower-cases and splits text byte by byte, without consulting the locale. The views
 * returned here point into the caller's text, so they last only as long as that text stays alive
 * and unchanged.
 */
#include "base/ascii.h"

namespace cssfilter {

void trimRight(std::string& text) { text.resize(trimRightView(text).size()); }

void trimLeft(std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && isWhiteSpace(text[start])) ++start;
    text.erase(0, start);
}

void toLower(std::string& text) {
    for (char& c : text) c = toLowerAscii(c);
}

std::string_view trimRightView(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && isWhiteSpace(text[end - 1])) --end;
    return text.substr(0, end);
}

bool isDigits(std::string_view text) {
    for (char c : text) {
        if (!isDigit(c)) return false;
    }
    return true;
}

std::vector<std::string_view> splitOnAny(std::string_view text, std::string_view delimiters) {
    std::vector<std::string_view> pieces;
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::string_view::npos) {
        std::size_t end = text.find_first_of(delimiters, start);
        // The last piece has no delimiter after it: with "," as delimiter, "a,,b" gives "a", then
        // "b" through this line.
        if (end == std::string_view::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
    return pieces;
}

std::string lowerCopy(std::string_view text) {
    std::string copy(text);
    toLower(copy);
    return copy;
}

}  // namespace cssfilter
