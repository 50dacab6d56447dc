#include "lower/syntax/read_past_scanner.h"

#include <array>
#include <cstdint>

#include "lower/syntax/css_parser.h"

namespace cssfilter::lower {
namespace {

// What a byte is to the scanner. Plain bytes are inside tokens and shape
// nothing: a run of them is passed in one loop.
enum class Byte : std::uint8_t {
    Plain,       // 0: see plainRunEnd()
    Space,       // white space
    Slash,       // a comment's start, or a delimiter
    Quote,       // a string's start
    Paren,       // "(": a block, a function's arguments, or url( ... )
    Opener,      // "["
    Curly,       // "{"
    Closer,      // ")" "]"
    CurlyCloser, // "}"
    Semicolon,
    Bang,        // the priority marker's start
    Comma,       // between selectors
    Less,        // "<!--" starts here
    Unsure,      // "\" (an escape) and the zero byte (a name byte read as U+FFFD)
};

constexpr std::array<Byte, 256> kBytes = [] {
    std::array<Byte, 256> table{};
    table.fill(Byte::Plain);
    for (const char c : {' ', '\t', '\n', '\r', '\f'}) table[static_cast<unsigned char>(c)] = Byte::Space;
    table['/'] = Byte::Slash;
    table['"'] = Byte::Quote;
    table['\''] = Byte::Quote;
    table['('] = Byte::Paren;
    table['['] = Byte::Opener;
    table['{'] = Byte::Curly;
    table[')'] = Byte::Closer;
    table[']'] = Byte::Closer;
    table['}'] = Byte::CurlyCloser;
    table[';'] = Byte::Semicolon;
    table['!'] = Byte::Bang;
    table[','] = Byte::Comma;
    table['<'] = Byte::Less;
    table['\\'] = Byte::Unsure;
    table[0] = Byte::Unsure;
    return table;
}();

// The same inside a block, where white space, ";", "!", "," and "<" shape nothing.
constexpr std::array<Byte, 256> kInsideBytes = [] {
    std::array<Byte, 256> table = kBytes;
    for (const char c : {' ', '\t', '\n', '\r', '\f', ';', '!', ',', '<'}) table[static_cast<unsigned char>(c)] = Byte::Plain;
    return table;
}();

Byte byteAt(std::string_view text, std::size_t at) { return kBytes[static_cast<unsigned char>(text[at])]; }

// Past the plain bytes (by `bytes`) from `at`: four at a time while four
// are left, then one at a time. Plain is 0, so four are plain when their
// kinds or'ed together are.
std::size_t plainRunEnd(const std::array<Byte, 256>& bytes, std::string_view text, std::size_t at) {
    auto kindAt = [&](std::size_t i) { return static_cast<unsigned>(bytes[static_cast<unsigned char>(text[i])]); };
    const std::size_t size = text.size();
    while (at + 4 <= size && (kindAt(at) | kindAt(at + 1) | kindAt(at + 2) | kindAt(at + 3)) == 0) at += 4;
    while (at < size && kindAt(at) == 0) ++at;
    return at;
}

constexpr bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
constexpr bool isNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }
// A byte that a name goes on through: letters, digits, "-", "_", the zero
// byte and every byte of 0x80 and above.
constexpr bool isNameByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '_' ||
           b == 0 || b >= 0x80;
}
// The "u" of "url(" starts a name of its own unless what is before it goes
// on into it: a name byte, "#" (a hash), "@" (an at-keyword) or "\".
constexpr bool runsIntoName(char c) { return isNameByte(c) || c == '#' || c == '@' || c == '\\'; }

char closerOf(char opener) {
    switch (opener) {
    case '{': return '}';
    case '[': return ']';
    default: return ')';
    }
}

}  // namespace

// What a scan found; which fields mean something depends on the piece.
struct ReadPastScanner::Scan {
    std::size_t end = 0;
    std::size_t firstStart = kNone;
    std::size_t lastEnd = kNone;
    // The last "!" at the top: where the value before it ends (kNone: none).
    std::size_t beforeBang = kNone;
    // Where the "important" right after the last "!" ends (kNone: none).
    std::size_t importantEnd = kNone;
};

std::optional<ReadPastScanner::Value> ReadPastScanner::declarationValue(std::size_t from, int depth,
                                                                        bool customProperty) const {
    const std::optional<Scan> scanned =
        customProperty ? scan<Piece::CustomPropertyValue>(from, depth, '}', nullptr)
                       : scan<Piece::Value>(from, depth, '}', nullptr);
    if (!scanned) return std::nullopt;
    Value value;
    value.end = scanned->end;
    value.firstStart = scanned->firstStart;
    value.lastEnd = scanned->lastEnd;
    // "important" is the last value and the one before it a "!".
    value.important = scanned->importantEnd != kNone && scanned->importantEnd == scanned->lastEnd;
    if (value.important) value.beforeMarkerEnd = scanned->beforeBang;
    return value;
}

std::optional<ReadPastScanner::Prelude> ReadPastScanner::prelude(std::size_t from, int depth, bool nested,
                                                                 std::vector<std::string_view>& selectors) const {
    bool unsure = false;
    if (startsLikeCustomPropertyDeclaration(from, unsure) || unsure) return std::nullopt;
    const std::optional<Scan> scanned =
        nested ? scan<Piece::NestedPrelude>(from, depth, '}', &selectors)
               : scan<Piece::TopLevelPrelude>(from, depth, '}', &selectors);
    if (!scanned) {
        selectors.clear();
        return std::nullopt;
    }
    return Prelude{scanned->end, scanned->firstStart, scanned->lastEnd};
}

std::optional<std::size_t> ReadPastScanner::closerOfBlock(std::size_t from, char closer) const {
    const std::optional<Scan> scanned = scan<Piece::Block>(from, 0, closer, nullptr);
    if (!scanned) return std::nullopt;
    return scanned->end;
}

// Whether the prelude from `from` starts with a name of "--" and a ":" (a
// custom property where a rule belongs, which the parser reports).
bool ReadPastScanner::startsLikeCustomPropertyDeclaration(std::size_t from, bool& unsure) const {
    if (text_.substr(from, 2) != "--" || text_.substr(from, 3) == "-->") return false;
    std::size_t at = from + 2;
    while (at < text_.size() && isNameByte(text_[at])) ++at;
    if (at == text_.size()) return false;
    if (text_[at] == '\\') {
        unsure = true;
        return false;
    }
    if (text_[at] == '(') return false;  // a function
    // The next value: past white space and comments.
    for (;;) {
        at = whitespaceEnd(at);
        if (text_.substr(at, 2) != "/*") break;
        at = commentEnd(at);
    }
    return at < text_.size() && text_[at] == ':';
}

// Whether the "(" at `paren` ends the name "url" (any case), which opens a
// url token unless a quote comes first.
bool ReadPastScanner::opensUrl(std::size_t paren, std::size_t from) const {
    if (paren < from + 3) return false;
    const std::size_t name = paren - 3;
    if ((text_[name] | 0x20) != 'u' || (text_[name + 1] | 0x20) != 'r' || (text_[name + 2] | 0x20) != 'l')
        return false;
    return name == from || !runsIntoName(text_[name - 1]);
}

// After the url token whose "(" is at `paren`, or kNone when the "(" opens
// no unquoted url. `unsure`: the url holds an escape.
std::size_t ReadPastScanner::unquotedUrlEnd(std::size_t paren, std::size_t from, bool& unsure) const {
    if (!opensUrl(paren, from)) return kNone;
    std::size_t inside = whitespaceEnd(paren + 1);
    if (inside < text_.size() && (text_[inside] == '"' || text_[inside] == '\'')) return kNone;  // a function
    // Up to its ")", whatever is in it.
    while (inside < text_.size() && text_[inside] != ')') {
        if (text_[inside] == '\\') {
            unsure = true;
            return kNone;
        }
        ++inside;
    }
    return inside < text_.size() ? inside + 1 : text_.size();
}

// Whether the name that starts at `at` is "important" (any case) alone.
bool ReadPastScanner::isImportantAt(std::size_t at) const {
    static constexpr std::string_view kWord = "important";
    if (text_.size() - at < kWord.size()) return false;
    for (std::size_t i = 0; i < kWord.size(); ++i)
        if ((text_[at + i] | 0x20) != kWord[i]) return false;
    const std::size_t after = at + kWord.size();
    if (after == text_.size()) return true;
    const char c = text_[after];
    return !isNameByte(c) && c != '(' && c != '\\';
}

// After the comment that starts at `at`, or the end of the text.
std::size_t ReadPastScanner::commentEnd(std::size_t at) const {
    const std::size_t close = text_.find("*/", at + 2);
    return close == std::string_view::npos ? text_.size() : close + 2;
}

// After the comments that follow one another from `at`, none between.
std::size_t ReadPastScanner::commentsEnd(std::size_t at) const {
    while (at + 1 < text_.size() && text_[at] == '/' && text_[at + 1] == '*') at = commentEnd(at);
    return at;
}

std::size_t ReadPastScanner::whitespaceEnd(std::size_t at) const {
    while (at < text_.size() && isWhitespace(text_[at])) ++at;
    return at;
}

// After the string whose quote is at `quote`: at its closing quote, before
// the line break that makes it a bad string, or at the end of the text.
std::size_t ReadPastScanner::stringEnd(std::size_t quote) const {
    const char closing = text_[quote];
    const std::size_t size = text_.size();
    std::size_t at = quote + 1;
    while (at < size) {
        const char c = text_[at];
        if (c == closing) return at + 1;
        if (isNewline(c)) return at;
        if (c != '\\') {
            ++at;
            continue;
        }
        if (at + 1 == size) return size;
        const char escaped = text_[at + 1];
        if (isNewline(escaped)) {
            // A line break escaped: "\r\n" as one.
            at += escaped == '\r' && at + 2 < size && text_[at + 2] == '\n' ? 3u : 2u;
        } else if (isHexDigit(escaped)) {
            // Up to six hex digits and one white space after them.
            ++at;
            for (int digits = 0; digits < 6 && at < size && isHexDigit(text_[at]); ++digits) ++at;
            if (at + 1 < size && text_[at] == '\r' && text_[at + 1] == '\n') {
                at += 2;
            } else if (at < size && isWhitespace(text_[at])) {
                ++at;
            }
        } else {
            at += 2;
        }
    }
    return size;
}

// One pass over the piece from `from`, a token's start. At the top (no
// block open) it notes the values as the parser does: where the first
// starts, where the last ends (a block's end runs on through the comments
// right after its closer, as the parser reads the token after a block),
// the selectors between commas and the priority marker. Inside a block only
// brackets, strings, comments and url( ... ) matter.
// Each piece has its own copy of the loop, with what the piece does not
// need left out.
template <ReadPastScanner::Piece piece>
std::optional<ReadPastScanner::Scan> ReadPastScanner::scan(std::size_t from, int depth, char closer,
                                                           std::vector<std::string_view>* selectors) const {
    constexpr bool value = piece == Piece::Value || piece == Piece::CustomPropertyValue;
    constexpr bool prelude = piece == Piece::TopLevelPrelude || piece == Piece::NestedPrelude;
    const std::size_t size = text_.size();
    // The closers of the blocks open, the innermost last.
    std::array<char, kMaxNestingDepth + 1> closers;  // NOLINT: set before each read
    std::size_t open = 0;
    if (piece == Piece::Block) closers[open++] = closer;
    // Whether one more block would be nested as deep as the parser reads,
    // or (a block left out, which has no such limit) deeper than kept here.
    auto tooDeep = [&] {
        return piece == Piece::Block ? open == kMaxNestingDepth : depth + static_cast<int>(open) >= kMaxNestingDepth;
    };
    Scan found;
    std::size_t at = from;
    // At "(", "[" or "{": past an unquoted url, or into the block it opens
    // (false: given up).
    auto enter = [&] {
        if (text_[at] == '(') {
            bool unsure = false;
            const std::size_t url = unquotedUrlEnd(at, from, unsure);
            if (unsure) return false;
            if (url != kNone) {
                at = url;
                if (open == 0) found.lastEnd = at;
                return true;
            }
        }
        if (tooDeep()) return false;
        closers[open++] = closerOf(text_[at]);
        ++at;
        return true;
    };
    bool afterBang = false;  // the last value at the top was a "!"
    std::size_t selectorStart = kNone;
    auto endSelector = [&] {
        selectors->push_back(selectorStart == kNone ? std::string_view()
                                                    : text_.substr(selectorStart, found.lastEnd - selectorStart));
    };
    auto finish = [&](std::size_t end) {
        found.end = end;
        if (prelude && !selectors->empty()) endSelector();
        return found;
    };
    for (;;) {
        if (open > 0) {
            at = plainRunEnd(kInsideBytes, text_, at);
            if (at >= size) {
                if (prelude) return std::nullopt;  // a selector without a block
                if (piece != Piece::Block) found.lastEnd = size;  // a block the text ends in
                return finish(size);
            }
            const char c = text_[at];
            switch (kInsideBytes[static_cast<unsigned char>(c)]) {
            case Byte::Slash: at = at + 1 < size && text_[at + 1] == '*' ? commentEnd(at) : at + 1; continue;
            case Byte::Quote: at = stringEnd(at); continue;
            case Byte::Paren:
            case Byte::Opener:
            case Byte::Curly:
                if (!enter()) return std::nullopt;
                continue;
            case Byte::Closer:
            case Byte::CurlyCloser:
                ++at;
                if (closers[open - 1] != c || --open > 0) continue;
                if (piece == Piece::Block) return finish(at - 1);
                at = commentsEnd(at);
                found.lastEnd = at;
                continue;
            default: return std::nullopt;  // an escape or a zero byte
            }
        }
        if (at >= size) {
            if (prelude) return std::nullopt;  // a selector without a block
            return finish(size);
        }
        const Byte kind = byteAt(text_, at);
        if (kind == Byte::Space) {
            ++at;
            while (at < size && byteAt(text_, at) == Byte::Space) ++at;
            continue;
        }
        if (kind == Byte::Slash && at + 1 < size && text_[at + 1] == '*') {
            at = commentEnd(at);
            continue;
        }
        if (kind == Byte::Unsure) return std::nullopt;
        const bool endsHere = kind == Byte::Semicolon || kind == Byte::CurlyCloser;
        if (value && endsHere) return finish(at);
        if (prelude && kind == Byte::Curly) return finish(at);
        if (piece == Piece::NestedPrelude && endsHere) return std::nullopt;  // the parser reports it
        if (piece == Piece::Value && kind == Byte::Curly) return std::nullopt;  // a nested rule, or a block beside a value
        // A value starts here.
        if (found.firstStart == kNone) found.firstStart = at;
        if (afterBang) {
            afterBang = false;
            found.importantEnd = isImportantAt(at) ? at + 9 : kNone;
        }
        if (prelude && kind != Byte::Comma && selectorStart == kNone) selectorStart = at;
        switch (kind) {
        case Byte::Paren:
        case Byte::Opener:
        case Byte::Curly:
            if (!enter()) return std::nullopt;
            continue;
        case Byte::Bang:
            if (value) {
                afterBang = true;
                found.beforeBang = found.lastEnd;
            }
            break;
        case Byte::Comma:
            if (prelude) {
                endSelector();
                selectorStart = kNone;
            }
            break;
        case Byte::Less:
            if (text_.substr(at, 4) == "<!--") return std::nullopt;
            break;
        case Byte::Quote:
            at = stringEnd(at);
            found.lastEnd = at;
            continue;
        case Byte::Plain:
        case Byte::Slash:
            at = plainRunEnd(kBytes, text_, at + 1);
            found.lastEnd = at;
            continue;
        default: break;  // a closer that closes nothing, or ";" in a prelude: a token alone
        }
        ++at;
        found.lastEnd = at;
    }
}

}  // namespace cssfilter::lower
