#include "reader/selector_parser.h"

#include <algorithm>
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

std::optional<SelectorList> readSelectorList(std::string_view prelude) {
    if (prelude.empty()) return std::nullopt;
    const CssFactory& factory = CssFactory::instance();
    SelectorList list;
    std::size_t start = 0;
    while (start <= prelude.size()) {
        const std::size_t comma = std::min(prelude.find(',', start), prelude.size());
        std::string piece(prelude.substr(start, comma - start));
        std::erase_if(piece, [](char c) { return isControl(c); });
        if (!piece.empty()) {
            normalizeSelectorText(piece);
            // The piece becomes the selector's own text.
            list.push_back(factory.createSelectorOfText(std::move(piece)));
        }
        start = comma + 1;
    }
    return list;
}

std::unique_ptr<SelectorList> parseSelectorList(std::string_view prelude) {
    std::optional<SelectorList> selectors = readSelectorList(prelude);
    if (!selectors) return nullptr;
    auto list = CssFactory::instance().createSelectorList();
    *list = std::move(*selectors);
    return list;
}

// One pass that does what the three rules would do one after the other:
// once runs are shortened, white space beside a combinator is a single
// character, so it can be dropped as the text is copied. Every character
// kept moves left or stays, so the text is rewritten in place.
void normalizeSelectorText(std::string& text) {
    if (text.size() < 2) return;
    // Most selectors hold no white space at all: nothing to do.
    if (std::none_of(text.begin(), text.end(), [](char c) { return isWhiteSpace(c); })) return;
    std::size_t first = 0;
    while (first < text.size() && isWhiteSpace(text[first])) ++first;
    if (first == text.size()) {
        text.clear();
        return;
    }
    std::size_t end = text.size();
    while (isWhiteSpace(text[end - 1])) --end;
    std::size_t out = 0;
    bool afterCombinator = false;
    for (std::size_t i = first; i < end; ++i) {
        const char c = text[i];
        if (isWhiteSpace(c)) {
            const bool continuesRun = i > first && isWhiteSpace(text[i - 1]);
            const bool isLast = i + 1 == end;
            if (continuesRun || (afterCombinator && !isLast)) continue;
            text[out++] = c;
            afterCombinator = false;
            continue;
        }
        if (isCombinator(c) && out > 0 && isWhiteSpace(text[out - 1])) --out;
        text[out++] = c;
        afterCombinator = isCombinator(c);
    }
    text.resize(out);
}

std::unique_ptr<Selector> parseSelector(const std::string& text) {
    return CssFactory::instance().createSelectorOfText(text);
}

}  // namespace cssfilter
