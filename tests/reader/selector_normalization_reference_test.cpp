// Selector normalization in one pass against its three rules applied one
// after the other, on generated pieces full of white space and combinators.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "reader/selector_parser.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Trim; shorten runs to their first character; then remove the white space
// before each combinator and the white space after it unless that is the
// last character.
std::string referenceNormalization(std::string text) {
    if (text.size() < 2) return text;
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first])) ++first;
    std::size_t end = text.size();
    while (end > first && isSpace(text[end - 1])) --end;
    text = text.substr(first, end - first);

    std::string shortened;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isSpace(text[i]) && i > 0 && isSpace(text[i - 1])) continue;
        shortened += text[i];
    }
    text = shortened;

    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '>' && text[i] != '+') continue;
        if (i > 0 && isSpace(text[i - 1])) {
            text.erase(i - 1, 1);
            --i;
        }
        if (i + 1 < text.size() && isSpace(text[i + 1]) && i + 1 != text.size() - 1) text.erase(i + 1, 1);
    }
    return text;
}

TEST(SelectorNormalizationAgainstReference, GeneratedPieces) {
    const char* const pieces[] = {" ", "  ", "\t", "\n", ">", "+", " > ", " + ", "a", "ul", ".x", "#y", "*", "~"};
    std::mt19937 random(99);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const std::size_t count = random() % 12;
        for (std::size_t j = 0; j < count; ++j) text += pieces[random() % std::size(pieces)];
        std::string normalized = text;
        normalizeSelectorText(normalized);
        ASSERT_EQ(normalized, referenceNormalization(text)) << reader_test::printable(text);
    }
}

}  // namespace
}  // namespace cssfilter
