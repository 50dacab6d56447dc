// Text operations and syntax tests on declaration values. They only
// recognise syntax; turning a number and its unit into host units is the
// importer's business.
#include "reader/value_tokens.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "reader/keywords.h"
#include "base/ascii.h"
#include "base/value_ids.h"

namespace cssfilter {
namespace {

bool startsWithRgb(std::string_view text, std::size_t at) {
    return text.size() - at >= 4 && text.compare(at, 3, "rgb") == 0;
}

}  // namespace

// Copies the text onto itself, dropping spaces between "rgb(" (or "rgba(")
// and the next ")". The prefix is recognised in lower case only, so that
// "RGB( 1, 2, 3 )" keeps its spaces.
void compactColorFunctions(std::string& text) {
    const std::size_t size = text.size();
    std::size_t read = 0;
    std::size_t write = 0;
    bool inside = false;
    while (read < size) {
        if (startsWithRgb(text, read)) {
            for (int k = 0; k < 3; ++k) text[write++] = text[read++];
            if (text[read] == 'a') {
                text[write++] = text[read++];
                if (read == size) break;
            }
            if (text[read] == '(') {
                text[write++] = text[read++];
                inside = true;
                if (read == size) break;
            }
        }
        const char c = text[read];
        if (!inside) {
            text[write++] = c;
        } else if (c != ' ') {
            text[write++] = c;
            if (c == ')') inside = false;
        }
        ++read;
    }
    text.resize(write);
}

// The appended space makes the last word end like every other.
std::vector<std::string> splitWords(std::string_view value) {
    std::string text(withoutQuotes(value));
    compactColorFunctions(text);
    text += ' ';
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t end = text.find(' '); end != std::string::npos; end = text.find(' ', start)) {
        words.push_back(text.substr(start, end - start));
        start = end + 1;
        while (start < text.size() && isWhiteSpace(text[start])) ++start;
    }
    return words;
}

// A sign, then spaces (as in "- 2"), then digits with at most one dot.
bool isNumber(std::string_view text) {
    if (text.empty()) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return false;
    bool seenDot = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.') {
            if (seenDot) return false;
            seenDot = true;
        } else if (!isDigit(text[i])) {
            return false;
        }
    }
    return true;
}

namespace {

// isLength, with AnyCase of the text lower-cased: only the unit's two
// characters are compared with letters, so only they need lower-casing.
template <bool AnyCase>
bool isLengthOf(std::string_view text) {
    if (text.empty()) return false;
    char first = text[0];
    if (!isDigit(first) && first != '-' && first != '.') return false;
    std::size_t i = first == '-' ? 1 : 0;
    while (i < text.size() && (isDigit(text[i]) || text[i] == '.')) ++i;
    if (i == text.size()) return false;  // a bare number, "0" included

    char unit = text[i++];
    if constexpr (AnyCase) unit = toLowerAscii(unit);
    if (i == text.size()) return unit == '%';
    char next = text[i];
    if constexpr (AnyCase) next = toLowerAscii(next);
    switch (unit) {
        case 'c': return next == 'm';
        case 'm': return next == 'm';
        case 'e': return next == 'm';
        case 'i': return next == 'n';
        case 'p': return next == 't' || next == 'x' || next == 'c';
        case '%': return true;
        default: return false;
    }
}

}  // namespace

// A number with a unit. The number part is only a run of digits and dots;
// of the unit only the first two characters count ("12pxyz" is a length),
// and units are lower-case.
bool isLength(std::string_view text) { return isLengthOf<false>(text); }

bool isLengthIgnoringCase(std::string_view text) { return isLengthOf<true>(text); }

bool isInteger(std::string_view text) {
    if (text.empty()) return false;
    if (text[0] == '-') text.remove_prefix(1);
    return !text.empty() && isDigits(text);
}

bool isBorderStyle(std::string_view text) {
    std::int16_t id = valueIdIgnoringCase(text);
    return id >= Value::None && id <= Value::Outset;
}

// The width keywords in table order; position k stands for 2k + 2 pixels.
int borderWidthPixels(std::string_view text) {
    constexpr std::array<std::string_view, 3> widthKeywords{"thin", "medium", "thick"};
    for (std::size_t k = 0; k < widthKeywords.size(); ++k) {
        if (equalsIgnoringCase(text, widthKeywords[k])) return static_cast<int>(2 * k + 2);
    }
    return 0;
}

}  // namespace cssfilter
