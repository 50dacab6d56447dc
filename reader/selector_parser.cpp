#include "reader/selector_parser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "model/css_factory.h"
#include "reader/byte_lanes.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

constexpr bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

constexpr bool isCombinator(char c) { return c == '>' || c == '+'; }

// What a byte of a selector piece means to normalization. A piece with a
// control character has it removed first, and every white-space character
// but the space is one, so for the other pieces the space is the only
// white space.
enum : unsigned char { kPlain = 0, kSpace = 1, kCombinator = 2, kControl = 4 };

constexpr std::array<unsigned char, 256> makeSelectorClasses() {
    std::array<unsigned char, 256> table{};
    for (std::size_t b = 0; b < 0x20; ++b) table[b] = kControl;
    table[0x7F] = kControl;
    table[static_cast<unsigned char>(' ')] = kSpace;
    table[static_cast<unsigned char>('>')] = kCombinator;
    table[static_cast<unsigned char>('+')] = kCombinator;
    return table;
}

constexpr std::array<unsigned char, 256> kSelectorClasses = makeSelectorClasses();

constexpr unsigned char selectorClassOf(char c) { return kSelectorClasses[static_cast<unsigned char>(c)]; }

// The normalizing buffer is made at least this large, so that most sheets
// size it once.
constexpr std::size_t kShortPieceBytes = 256;

// What normalizeTrimmedInto returns for a text with a control character.
constexpr std::size_t kHasControl = static_cast<std::size_t>(-1);

// Normalizes `text` (at least two bytes, trimmed of spaces) into `out`,
// which has room for all of it, and returns the length: the same steps as
// normalizeSelectorText, copying instead of moving. kHasControl, with `out`
// half written, when the text has a control character.
std::size_t normalizeTrimmedInto(std::string_view text, char* out) {
    std::size_t length = 0;
    bool afterCombinator = false;
    bool afterSpace = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t run = i;
        // Plain bytes eight at a time, each word copied whole: the text
        // never grows, so `out` has room for every byte up to i + 8.
        bool stopped = false;
        while (text.size() - i >= 8) {
            const std::uint64_t word = byte_lanes::load(text.data() + i);
            std::memcpy(out + length + (i - run), &word, 8);
            const std::uint64_t stops = byte_lanes::selectorStops(word);
            if (stops != 0) {
                i += byte_lanes::bytesBeforeFirst(stops);
                stopped = true;
                break;
            }
            i += 8;
        }
        if (!stopped) {
            while (i < text.size() && selectorClassOf(text[i]) == kPlain) {
                out[length + (i - run)] = text[i];
                ++i;
            }
        }
        if (i != run) {
            length += i - run;
            afterCombinator = false;
            afterSpace = false;
        }
        if (i == text.size()) break;
        if (selectorClassOf(text[i]) == kControl) return kHasControl;
        if (text[i] == ' ') {
            // Trimmed text never ends in a space, so this one is not the last.
            if (!afterSpace && !afterCombinator) out[length++] = ' ';
            afterSpace = true;
        } else {
            if (length > 0 && out[length - 1] == ' ') --length;
            out[length++] = text[i];
            afterCombinator = true;
            afterSpace = false;
        }
        ++i;
    }
    return length;
}

// The normalized text of a piece without control characters, or nothing
// when the piece has one. The text is the piece itself or lies in
// `scratch`, valid until the next piece.
std::optional<std::string_view> normalizedPlainSelector(std::string_view piece, std::string& scratch) {
    if (piece.size() < 2) {
        if (selectorClassOf(piece[0]) == kControl) return std::nullopt;
        return piece;
    }
    // Trimming passes over spaces only, so any control character is left
    // for normalizeTrimmedInto to find.
    const std::size_t first = piece.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    const std::string_view trimmed = piece.substr(first, piece.find_last_not_of(' ') + 1 - first);
    if (scratch.size() < trimmed.size()) scratch.resize(std::max(trimmed.size(), kShortPieceBytes));
    const std::size_t length = normalizeTrimmedInto(trimmed, scratch.data());
    if (length == kHasControl) return std::nullopt;
    return std::string_view(scratch.data(), length);
}

// The general way: control characters removed, then normalized in place.
// Nothing when no character is left.
std::optional<std::string> normalizedSelectorWithControls(std::string_view piece) {
    std::string text(piece);
    std::erase_if(text, [](char c) { return isControl(c); });
    if (text.empty()) return std::nullopt;
    normalizeSelectorText(text);
    return text;
}

}  // namespace

std::optional<SelectorList> readSelectorList(std::string_view prelude) {
    std::string scratch;
    SelectorList list;
    // A new list is made for its exact size: most preludes hold one
    // selector, and their only search for a comma finds none.
    std::size_t pieces = 1;
    for (std::size_t at = prelude.find(','); at != std::string_view::npos; at = prelude.find(',', at + 1)) ++pieces;
    list.reserve(pieces);
    if (!readSelectorListInto(prelude, scratch, list)) return std::nullopt;
    return list;
}

bool readSelectorListInto(std::string_view prelude, std::string& scratch, SelectorList& list) {
    list.clear();
    if (prelude.empty()) return false;
    const CssFactory& factory = CssFactory::current();
    std::size_t comma = std::min(prelude.find(','), prelude.size());
    std::size_t start = 0;
    while (start <= prelude.size()) {
        if (start != 0) comma = std::min(prelude.find(',', start), prelude.size());
        const std::string_view piece = prelude.substr(start, comma - start);
        if (!piece.empty()) {
            // The selector copies its text, so the piece's may be borrowed.
            if (const std::optional<std::string_view> text = normalizedPlainSelector(piece, scratch)) {
                list.push_back(factory.createSelectorOfText(*text));
            } else if (const std::optional<std::string> general = normalizedSelectorWithControls(piece)) {
                list.push_back(factory.createSelectorOfText(*general));
            }
        }
        start = comma + 1;
    }
    return true;
}

std::unique_ptr<SelectorList> parseSelectorList(std::string_view prelude) {
    std::optional<SelectorList> selectors = readSelectorList(prelude);
    if (!selectors) return nullptr;
    auto list = CssFactory::current().createSelectorList();
    *list = std::move(*selectors);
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
