#include "reader/selector_parser.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "model/css_factory.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

constexpr bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

constexpr bool isCombinator(char c) { return c == '>' || c == '+'; }

}  // namespace

// Each comma-separated piece loses its control characters and is then
// normalized; a piece with nothing left (empty, or control characters
// only) gives no selector. `piece` is kept from piece to piece so that
// its buffer is made once per prelude.
std::optional<SelectorList> parseSelectorList(std::string_view prelude) {
    if (prelude.empty()) return std::nullopt;
    const CssFactory& factory = CssFactory::current();
    SelectorList list;
    std::string piece;
    std::size_t start = 0;
    while (start <= prelude.size()) {
        const std::size_t comma = std::min(prelude.find(',', start), prelude.size());
        piece.assign(prelude.substr(start, comma - start));
        std::erase_if(piece, [](char c) { return isControl(c); });
        if (!piece.empty()) {
            normalizeSelectorText(piece);
            list.push_back(factory.createSelectorOfText(piece));
        }
        start = comma + 1;
    }
    return list;
}

// One pass that does what the three rules would do one after the other:
// once runs are shortened, white space beside a combinator is a single
// character, so it can be dropped as the text is copied. Every character
// kept moves left or stays, so the text is rewritten in place; runs of
// characters that are neither white space nor combinators move as a whole
// (and not at all while nothing has been dropped yet).
void normalizeSelectorText(std::string& text) {
    if (text.size() < 2) return;
    char* const chars = text.data();
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && isWhiteSpace(chars[first])) ++first;
    if (first == end) {
        text.clear();
        return;
    }
    while (isWhiteSpace(chars[end - 1])) --end;
    std::size_t out = 0;
    bool afterCombinator = false;
    std::size_t i = first;
    while (i < end) {
        const std::size_t run = i;
        while (i < end && !isWhiteSpace(chars[i]) && !isCombinator(chars[i])) ++i;
        if (i != run) {
            if (out != run) std::memmove(chars + out, chars + run, i - run);
            out += i - run;
            afterCombinator = false;
        }
        if (i == end) break;
        // What was at i - 1 is still there: everything written so far lies
        // before it, or is it.
        const char c = chars[i];
        if (isWhiteSpace(c)) {
            const bool continuesRun = i > first && isWhiteSpace(chars[i - 1]);
            const bool isLast = i + 1 == end;
            if (!continuesRun && !(afterCombinator && !isLast)) {
                chars[out++] = c;
                afterCombinator = false;
            }
        } else {
            if (out > 0 && isWhiteSpace(chars[out - 1])) --out;
            chars[out++] = c;
            afterCombinator = true;
        }
        ++i;
    }
    text.resize(out);
}

std::unique_ptr<Selector> parseSelector(const std::string& text) {
    return CssFactory::current().createSelectorOfText(text);
}

}  // namespace cssfilter
