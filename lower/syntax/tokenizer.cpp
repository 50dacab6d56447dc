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

// Every name byte, looked up: names are most of a sheet's bytes.
constexpr std::array<bool, 256> kNameBytes = [] {
    std::array<bool, 256> table = kPlainNameBytes;
    table[0] = true;
    return table;
}();
bool isNameByte(int c) { return c >= 0 && kNameBytes[static_cast<std::size_t>(c)]; }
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

inline const char* Tokenizer::pastPlainNameBytes(const char* from) const {
    return pastRun(from, runsCheckedFrom_, text_.data() + text_.size(), kPlainNameBytes);
}

// At "/*": up to and with the "*/" that ends it, or to the end of the text,
// and so for the comments that follow it at once.
void Tokenizer::consumeComments() {
    do {
        std::size_t close = text_.find("*/", offset_ + 2);
        offset_ = close == std::string_view::npos ? text_.size() : close + 2;
    } while (peek() == '/' && peek(1) == '*');
}

void Tokenizer::consumeWhitespace() {
    const char* const run =
        pastRun(text_.data() + offset_, runsCheckedFrom_, text_.data() + text_.size(), kWhitespaceBytes);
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
inline std::string_view Tokenizer::consumeName() {
    const std::size_t start = offset_;
    const char* const begin = text_.data() + start;
    const char* const run = pastPlainNameBytes(begin);
    offset_ = static_cast<std::size_t>(run - text_.data());
    if (offset_ == text_.size() || (*run != '\\' && *run != '\0')) return {begin, offset_ - start};
    return consumeEscapedName(start);
}

// The rest of a name from where its first run of plain bytes ends.
std::string_view Tokenizer::consumeEscapedName(std::size_t start) {
    ValueText name(text_, start, unescaped_);
    name.keepRun(start, offset_);
    for (;;) {
        int c = peek();
        if (c == 0) {
            name.keepNameByte(offset_);
            ++offset_;
        } else if (startsValidEscape(0)) {
            ++offset_;
            consumeEscape(name.owned());
        } else {
            return name.finish(arena_);
        }
        const std::size_t runStart = offset_;
        offset_ = static_cast<std::size_t>(pastPlainNameBytes(text_.data() + offset_) - text_.data());
        name.keepRun(runStart, offset_);
    }
}

// The number is read into its parts as its bytes go by; its unit, where
// it has one, is a name.
void Tokenizer::consumeNumeric(Token& token) {
    const char* const begin = text_.data() + offset_;
    DecimalParts parts;
    const char* const numberEnd = readNumber(begin, text_.data() + text_.size(), parts);
    const auto length = static_cast<std::size_t>(numberEnd - begin);
    offset_ += length;
    token.isInteger = parts.isInteger;
    token.number = numberValue(parts, {begin, length});
    const int c = peek();
    if (c == '%') {
        ++offset_;
        token.kind = TokenKind::Percentage;
    } else if ((c != kEnd && kTokenStarts[static_cast<unsigned char>(c)] == TokenStart::Name) || startsIdentifier(0)) {
        token.kind = TokenKind::Dimension;
        token.value = consumeName();
    } else {
        token.kind = TokenKind::Number;
    }
}

void Tokenizer::consumeIdentLike(Token& token) {
    // What follows the name is looked at before the token is written, so
    // that the place of the text is not loaded again after the write.
    const std::string_view name = consumeName();
    const bool isFunction = offset_ != text_.size() && text_[offset_] == '(';
    token.value = name;
    if (!isFunction) {
        token.kind = TokenKind::Ident;
        return;
    }
    ++offset_;
    bool isUrl = name.size() == 3 && (name[0] | 0x20) == 'u' && (name[1] | 0x20) == 'r' && (name[2] | 0x20) == 'l';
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

// At the opening quote.
void Tokenizer::consumeString(Token& token) {
    const char quote = text_[offset_];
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

// The byte here, as a delimiter token of its own.
inline void Tokenizer::consumeDelim(Token& token) {
    token.kind = TokenKind::Delim;
    token.value = text_.substr(offset_, 1);
    ++offset_;
}

inline void Tokenizer::readPlusOrFullStop(Token& token) {
    if (startsNumber(0)) {
        consumeNumeric(token);
    } else {
        consumeDelim(token);
    }
}

inline void Tokenizer::readMinus(Token& token) {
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
        consumeDelim(token);
    }
}

void Tokenizer::readNumberSign(Token& token) {
    if (isNameByte(peek(1)) || startsValidEscape(1)) {
        token.kind = TokenKind::Hash;
        ++offset_;
        token.isIdHash = startsIdentifier(0);
        token.value = consumeName();
        return;
    }
    consumeDelim(token);
}

void Tokenizer::readAt(Token& token) {
    if (startsIdentifier(1)) {
        token.kind = TokenKind::AtKeyword;
        ++offset_;
        token.value = consumeName();
        return;
    }
    consumeDelim(token);
}

// Gives where the token starts: past the comments in front of it, if any.
std::size_t Tokenizer::readSolidus(Token& token) {
    if (peek(1) == '*') {
        consumeComments();
        return next(token);
    }
    const std::size_t start = offset_;
    consumeDelim(token);
    return start;
}

void Tokenizer::readLessThan(Token& token) {
    if (text_.substr(offset_, 4) == "<!--") {
        token.kind = TokenKind::Cdo;
        offset_ += 4;
        return;
    }
    consumeDelim(token);
}

void Tokenizer::readReverseSolidus(Token& token) {
    if (startsValidEscape(0)) {
        consumeIdentLike(token);
    } else {
        consumeDelim(token);
    }
}

// Every kind of token, by what its first byte tells; next() reads the
// commonest itself, so that what it leaves in the parser's code stays small.
// Gives where the token starts: past the comments in front of it, if any.
std::size_t Tokenizer::readOtherToken(Token& token, TokenStart kind) {
    const std::size_t start = offset_;
    switch (kind) {
    case TokenStart::Single:
        token.kind = kSingleByteTokens[static_cast<unsigned char>(text_[start])];
        ++offset_;
        break;
    case TokenStart::Whitespace:
        token.kind = TokenKind::Whitespace;
        consumeWhitespace();
        break;
    case TokenStart::Name: consumeIdentLike(token); break;
    case TokenStart::Digit: consumeNumeric(token); break;
    case TokenStart::Delim: consumeDelim(token); break;
    case TokenStart::PlusOrFullStop: readPlusOrFullStop(token); break;
    case TokenStart::Minus: readMinus(token); break;
    case TokenStart::Quote: consumeString(token); break;
    case TokenStart::NumberSign: readNumberSign(token); break;
    case TokenStart::At: readAt(token); break;
    case TokenStart::Solidus: return readSolidus(token);
    case TokenStart::LessThan: readLessThan(token); break;
    case TokenStart::ReverseSolidus: readReverseSolidus(token); break;
    }
    return start;
}

}  // namespace cssfilter::lower
