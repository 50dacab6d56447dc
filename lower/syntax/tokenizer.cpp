#include "lower/syntax/tokenizer.h"

#include <array>
#include <string>

#include "lower/syntax/number_value.h"

namespace cssfilter::lower {
namespace {

constexpr int kEnd = -1;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isHexDigit(int c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isNewline(int c) { return c == '\n' || c == '\r' || c == '\f'; }
constexpr bool isWhitespace(int c) { return c == ' ' || c == '\t' || isNewline(c); }
// A zero byte reads as U+FFFD, a name byte like every non-ASCII one.
constexpr bool isNameStart(int c) { return isLetter(c) || c == '_' || c >= 0x80 || c == 0; }
constexpr bool isNameByteByTest(int c) { return isNameStart(c) || isDigit(c) || c == '-'; }

// isNameByteByTest for each byte, looked up: names are most of a sheet's bytes.
constexpr std::array<bool, 256> kNameBytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = isNameByteByTest(c);
    return table;
}();
bool isNameByte(int c) { return c >= 0 && kNameBytes[static_cast<std::size_t>(c)]; }
// The name bytes that stand for themselves: all but the zero byte.
constexpr std::array<bool, 256> kPlainNameBytes = [] {
    std::array<bool, 256> table = kNameBytes;
    table[0] = false;
    return table;
}();
bool isPlainNameByte(char c) { return kPlainNameBytes[static_cast<unsigned char>(c)]; }
bool isNonPrintable(int c) {
    return (c >= 1 && c <= 8) || c == 0x0B || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
}
int hexValue(int c) {
    if (isDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}


}  // namespace

// A token's value as it is read: a view of the source for as long as it is
// the source's text, put together in the tokenizer's buffer from the first
// escape or zero byte, and then kept in the arena.
class Tokenizer::ValueText {
public:
    ValueText(std::string_view source, std::size_t start, std::string& buffer)
        : source_(source), start_(start), end_(start), buffer_(buffer) {}

    // The byte at `at` as a name byte: itself, or U+FFFD for a zero byte.
    void keepNameByte(std::size_t at) {
        char c = source_[at];
        if (c == '\0') {
            owned() += kReplacementCharacter;
        } else if (!owned_ && at == end_) {
            ++end_;
        } else {
            owned() += c;
        }
    }

    // The bytes from `from` to `to`, none of them zero, as written.
    void keepRun(std::size_t from, std::size_t to) {
        if (!owned_ && from == end_) {
            end_ = to;
        } else {
            owned() += source_.substr(from, to - from);
        }
    }

    // The value from here on differs from the source.
    std::string& owned() {
        if (!owned_) {
            buffer_.assign(source_.substr(start_, end_ - start_));
            owned_ = true;
        }
        return buffer_;
    }

    // The value: a view of the source, or of its copy kept in the arena.
    std::string_view finish(ParseArena& arena) const {
        return owned_ ? arena.keep(buffer_) : source_.substr(start_, end_ - start_);
    }
    void setOn(Token& token, ParseArena& arena) const { token.value = finish(arena); }

private:
    std::string_view source_;
    std::size_t start_;
    std::size_t end_;
    std::string& buffer_;
    bool owned_ = false;
};

int Tokenizer::peek(std::size_t ahead) const {
    std::size_t at = offset_ + ahead;
    return at < text_.size() ? static_cast<unsigned char>(text_[at]) : kEnd;
}

bool Tokenizer::startsValidEscape(std::size_t at) const {
    return peek(at) == '\\' && !isNewline(peek(at + 1));
}

bool Tokenizer::startsIdentifier(std::size_t at) const {
    int c = peek(at);
    if (c == '-') {
        int d = peek(at + 1);
        return isNameStart(d) || d == '-' || startsValidEscape(at + 1);
    }
    if (isNameStart(c)) return true;
    return startsValidEscape(at);
}

bool Tokenizer::startsNumber(std::size_t at) const {
    int c = peek(at);
    if (c == '+' || c == '-') {
        ++at;
        c = peek(at);
    }
    if (isDigit(c)) return true;
    return c == '.' && isDigit(peek(at + 1));
}

// At "/*": up to and with the "*/" that ends it, or to the end of the text.
void Tokenizer::consumeComment() {
    std::size_t close = text_.find("*/", offset_ + 2);
    offset_ = close == std::string_view::npos ? text_.size() : close + 2;
}

void Tokenizer::consumeWhitespace() {
    const char* const end = text_.data() + text_.size();
    const char* run = text_.data() + offset_;
    while (run != end && kTokenStarts[static_cast<unsigned char>(*run)] == TokenStart::Whitespace) ++run;
    offset_ = static_cast<std::size_t>(run - text_.data());
}

// After the backslash.
void Tokenizer::consumeEscape(std::string& out) {
    int c = peek();
    if (c == kEnd) {
        out += kReplacementCharacter;
        return;
    }
    if (isHexDigit(c)) {
        std::uint32_t cp = 0;
        for (int digits = 0; digits < 6 && isHexDigit(peek()); ++digits) {
            cp = cp * 16 + static_cast<std::uint32_t>(hexValue(peek()));
            ++offset_;
        }
        if (peek() == '\r' && peek(1) == '\n') {
            offset_ += 2;
        } else if (isWhitespace(peek())) {
            ++offset_;
        }
        bool invalid = cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF;
        if (invalid) {
            out += kReplacementCharacter;
        } else {
            appendUtf8(out, cp);
        }
        return;
    }
    if (text_[offset_] == '\0') {
        out += kReplacementCharacter;
    } else {
        out += text_[offset_];
    }
    ++offset_;
}

// Most names are one run of bytes that stand for themselves, ended by a
// byte that is neither an escape nor a zero byte: their value is that run.
std::string_view Tokenizer::consumeName() {
    const char* const begin = text_.data() + offset_;
    const char* const end = text_.data() + text_.size();
    const char* run = begin;
    while (run != end && isPlainNameByte(*run)) ++run;
    if (run == end || (*run != '\\' && *run != '\0')) {
        offset_ += static_cast<std::size_t>(run - begin);
        return {begin, static_cast<std::size_t>(run - begin)};
    }
    return consumeEscapedName().finish(arena_);
}

Tokenizer::ValueText Tokenizer::consumeEscapedName() {
    ValueText name(text_, offset_, unescaped_);
    for (;;) {
        // The bytes that stand for themselves, as one run.
        std::size_t runEnd = offset_;
        while (runEnd < text_.size() && isPlainNameByte(text_[runEnd])) ++runEnd;
        name.keepRun(offset_, runEnd);
        offset_ = runEnd;
        int c = peek();
        if (c == 0) {
            name.keepNameByte(offset_);
            ++offset_;
        } else if (startsValidEscape(0)) {
            ++offset_;
            consumeEscape(name.owned());
        } else {
            return name;
        }
    }
}

void Tokenizer::consumeNumber(Token& token) {
    const char* const begin = text_.data() + offset_;
    const char* const end = text_.data() + text_.size();
    auto digitAt = [end](const char* at) { return at < end && isDigit(static_cast<unsigned char>(*at)); };
    auto digitsFrom = [&](const char* at) {
        while (digitAt(at)) ++at;
        return at;
    };
    const char* at = begin;
    token.isInteger = true;
    if (*at == '+' || *at == '-') ++at;
    at = digitsFrom(at);
    if (at < end && *at == '.' && digitAt(at + 1)) {
        token.isInteger = false;
        at = digitsFrom(at + 1);
    }
    if (at < end && (*at == 'e' || *at == 'E')) {
        const char* digits = at + 1;
        if (digits < end && (*digits == '+' || *digits == '-')) ++digits;
        if (digitAt(digits)) {
            token.isInteger = false;
            at = digitsFrom(digits);
        }
    }
    const auto length = static_cast<std::size_t>(at - begin);
    offset_ += length;
    token.number = numberValue({begin, length});
}

void Tokenizer::consumeNumeric(Token& token) {
    consumeNumber(token);
    if (startsIdentifier(0)) {
        token.kind = TokenKind::Dimension;
        token.value = consumeName();
    } else if (peek() == '%') {
        ++offset_;
        token.kind = TokenKind::Percentage;
    } else {
        token.kind = TokenKind::Number;
    }
}

void Tokenizer::consumeIdentLike(Token& token) {
    token.value = consumeName();
    if (peek() != '(') {
        token.kind = TokenKind::Ident;
        return;
    }
    ++offset_;
    bool isUrl = token.value.size() == 3 && (token.value[0] | 0x20) == 'u' && (token.value[1] | 0x20) == 'r' &&
                 (token.value[2] | 0x20) == 'l';
    if (isUrl) {
        // A quoted URL is a function with a string argument; the white space
        // in front of the quote stays for the function's arguments.
        std::size_t ahead = 0;
        while (isWhitespace(peek(ahead)) && isWhitespace(peek(ahead + 1))) ++ahead;
        int first = isWhitespace(peek(ahead)) ? peek(ahead + 1) : peek(ahead);
        if (first != '"' && first != '\'') {
            offset_ += ahead;
            consumeUrl(token);
            return;
        }
        offset_ += ahead;
    }
    token.kind = TokenKind::Function;
}

void Tokenizer::consumeString(Token& token, char quote) {
    token.kind = TokenKind::String;
    ++offset_;
    ValueText value(text_, offset_, unescaped_);
    for (;;) {
        int c = peek();
        if (c == kEnd) break;
        if (c == quote) {
            ++offset_;
            break;
        }
        if (isNewline(c)) {
            token.kind = TokenKind::BadString;
            return;
        }
        if (c == '\\') {
            int next = peek(1);
            if (next == kEnd) {
                ++offset_;
            } else if (isNewline(next)) {
                offset_ += (next == '\r' && peek(2) == '\n') ? 3u : 2u;
                (void)value.owned();
            } else {
                ++offset_;
                consumeEscape(value.owned());
            }
            continue;
        }
        value.keepNameByte(offset_);
        ++offset_;
    }
    value.setOn(token, arena_);
}

// After "url(".
void Tokenizer::consumeUrl(Token& token) {
    token.kind = TokenKind::Url;
    consumeWhitespace();
    ValueText value(text_, offset_, unescaped_);
    for (;;) {
        int c = peek();
        if (c == ')') {
            ++offset_;
            value.setOn(token, arena_);
            return;
        }
        if (c == kEnd) {
            value.setOn(token, arena_);
            return;
        }
        if (isWhitespace(c)) {
            consumeWhitespace();
            if (peek() == ')') {
                ++offset_;
                value.setOn(token, arena_);
                return;
            }
            if (peek() == kEnd) {
                value.setOn(token, arena_);
                return;
            }
            break;
        }
        if (c == '"' || c == '\'' || c == '(' || isNonPrintable(c)) break;
        if (c == '\\') {
            if (!startsValidEscape(0)) break;
            ++offset_;
            consumeEscape(value.owned());
            continue;
        }
        value.keepNameByte(offset_);
        ++offset_;
    }
    consumeBadUrlRemnants();
    token.kind = TokenKind::BadUrl;
    token.value = {};
}

void Tokenizer::consumeBadUrlRemnants() {
    for (;;) {
        int c = peek();
        if (c == kEnd) return;
        if (c == ')') {
            ++offset_;
            return;
        }
        if (startsValidEscape(0)) {
            std::string ignored;
            ++offset_;
            consumeEscape(ignored);
        } else {
            ++offset_;
        }
    }
}

void Tokenizer::consumeHashOrDelim(Token& token) {
    if (isNameByte(peek(1)) || startsValidEscape(1)) {
        token.kind = TokenKind::Hash;
        ++offset_;
        token.isIdHash = startsIdentifier(0);
        token.value = consumeName();
        return;
    }
    token.kind = TokenKind::Delim;
    token.value = text_.substr(offset_, 1);
    ++offset_;
}

// Gives where the token starts: past the comment in front of it, if any.
std::size_t Tokenizer::readOtherToken(Token& token, int c) {
    const std::size_t start = offset_;
    auto delim = [&] {
        token.kind = TokenKind::Delim;
        token.value = text_.substr(offset_, 1);
        ++offset_;
    };
    switch (c) {
    case '/':
        if (peek(1) == '*') {
            consumeComment();
            return next(token);
        }
        delim();
        break;
    case '"': case '\'': consumeString(token, static_cast<char>(c)); break;
    case '#': consumeHashOrDelim(token); break;
    case '+': case '.':
        if (startsNumber(0)) {
            consumeNumeric(token);
        } else {
            delim();
        }
        break;
    case '-':
        // "--" starts a name (custom properties, var() arguments) unless it is "-->".
        if (peek(1) == '-') {
            if (peek(2) == '>') {
                token.kind = TokenKind::Cdc;
                offset_ += 3;
            } else {
                consumeIdentLike(token);
            }
        } else if (startsNumber(0)) {
            consumeNumeric(token);
        } else if (startsIdentifier(0)) {
            consumeIdentLike(token);
        } else {
            delim();
        }
        break;
    case '<':
        if (text_.substr(offset_, 4) == "<!--") {
            token.kind = TokenKind::Cdo;
            offset_ += 4;
        } else {
            delim();
        }
        break;
    case '@':
        if (startsIdentifier(1)) {
            token.kind = TokenKind::AtKeyword;
            ++offset_;
            token.value = consumeName();
        } else {
            delim();
        }
        break;
    case '\\':
        if (startsValidEscape(0)) {
            consumeIdentLike(token);
        } else {
            delim();
        }
        break;
    default:
        if (isDigit(c)) {
            consumeNumeric(token);
        } else if (isNameStart(c)) {
            consumeIdentLike(token);
        } else {
            delim();
        }
        break;
    }
    return start;
}

}  // namespace cssfilter::lower
