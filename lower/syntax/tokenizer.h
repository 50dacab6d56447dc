// The tokenizer of modern CSS: UTF-8 bytes in, one token at a time out.
//
// It follows the tokenization of CSS Syntax Level 3 on bytes rather than
// code points: every byte of 0x80 and above is a name byte (the letters of
// any script, valid UTF-8 or not, pass through as they are), a zero byte
// reads as U+FFFD, and escapes are resolved into UTF-8. A line break is
// "\n", "\r\n", a lone "\r" or "\f". Token texts are views of the input,
// which must outlive them.
//
// The parser backtracks (a declaration that turns out to be a nested rule is
// read again), so the tokenizer can mark a place and go back to it; and it
// reads again what it read past, so the tokenizer can start at any token.
// A token keeps no place: the parser counts lines only where it keeps one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lower/syntax/component_value.h"
#include "lower/syntax/parse_arena.h"
#include "lower/syntax/token_start.h"

namespace cssfilter::lower {

class Tokenizer {
public:
    // The arena's text (without its byte-order mark: the parser's entry
    // points drop it), from `offset`, where a token starts; the values that
    // escapes change are kept in the arena.
    explicit Tokenizer(ParseArena& arena, std::size_t offset = 0)
        : text_(arena.text()), arena_(arena), offset_(offset), runsCheckedFrom_(lower::runsCheckedFrom(text_)) {}

    // The next token, into `token` (whose earlier contents it replaces), so
    // that the parser reads every token into the same one. Gives where the
    // token starts (after the comments in front of it); it ends at offset().
    std::size_t next(Token& token);

    // A place to come back to.
    using Mark = std::size_t;
    Mark mark() const { return offset_; }
    void restore(Mark mark) { offset_ = mark; }

    std::size_t offset() const { return offset_; }
    // What runsCheckedFrom() gives for the text, found once.
    const char* runsCheckedFrom() const { return runsCheckedFrom_; }
    std::string_view text() const { return text_; }

private:
    class ValueText;

    int peek(std::size_t ahead = 0) const;
    bool startsValidEscape(std::size_t at) const;
    bool startsIdentifier(std::size_t at) const;
    bool startsNumber(std::size_t at) const;
    const char* pastPlainNameBytes(const char* from) const;

    void consumeComments();
    void consumeWhitespace();
    void consumeEscape(std::string& out);
    std::string_view consumeName();
    std::string_view consumeEscapedName(std::size_t start);
    void consumeNumeric(Token& token);
    void consumeIdentLike(Token& token);
    void consumeString(Token& token);
    void consumeUrl(Token& token);
    void consumeBadUrlRemnants();
    void consumeDelim(Token& token);
    std::size_t readOtherToken(Token& token, TokenStart kind);

    // The tokens that start with a byte that may begin more than one kind.
    void readPlusOrFullStop(Token& token);
    void readMinus(Token& token);
    void readNumberSign(Token& token);
    void readAt(Token& token);
    std::size_t readSolidus(Token& token);
    void readLessThan(Token& token);
    void readReverseSolidus(Token& token);

    std::string_view text_;
    ParseArena& arena_;
    std::size_t offset_ = 0;
    // See runsCheckedFrom(): a run that starts before it needs no look for
    // the end of the text.
    const char* runsCheckedFrom_;
    // Where a value that escapes change is put together, reused.
    std::string unescaped_;
};

// One look at the token's first byte chooses how it is read; the commonest
// tokens (punctuation of one byte, white space, names, numbers) are read
// from here, in the parser's own code, the others in readOtherToken(), so
// that this stays small enough to be part of that code.
inline std::size_t Tokenizer::next(Token& token) {
    // What the token's kind sets is set below; the rest is cleared here.
    token.value = {};
    token.number = 0;
    token.isInteger = false;
    token.isIdHash = false;
    const std::size_t start = offset_;
    if (start == text_.size()) {
        token.kind = TokenKind::EndOfFile;
        return start;
    }
    const auto c = static_cast<unsigned char>(text_[start]);
    switch (kTokenStarts[c]) {
    case TokenStart::Single:
        token.kind = kSingleByteTokens[c];
        offset_ = start + 1;
        return start;
    case TokenStart::Whitespace:
        token.kind = TokenKind::Whitespace;
        offset_ = start + 1;
        // Most runs are one byte: the loop only for the rest of longer ones.
        if (offset_ != text_.size() &&
            kTokenStarts[static_cast<unsigned char>(text_[offset_])] == TokenStart::Whitespace) {
            offset_ = start + 2;
            consumeWhitespace();
        }
        return start;
    case TokenStart::Name: consumeIdentLike(token); return start;
    case TokenStart::Digit: consumeNumeric(token); return start;
    default: return readOtherToken(token, kTokenStarts[c]);
    }
    return start;
}

}  // namespace cssfilter::lower
