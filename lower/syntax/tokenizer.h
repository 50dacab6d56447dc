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
// read again), so the tokenizer can mark a place and go back to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

class Tokenizer {
public:
    // `utf8` without its byte-order mark (the parser's entry points drop it).
    explicit Tokenizer(std::string_view utf8) : text_(utf8) {}

    // The next token, into `token` (whose earlier contents it replaces), so
    // that the parser reads every token into the same one.
    void next(Token& token);

    // A place to come back to.
    struct Mark {
        std::size_t offset = 0;
        std::size_t countedTo = 0;
        std::size_t lineStart = 0;
        std::uint32_t line = 1;
    };
    Mark mark() const { return {offset_, countedTo_, lineStart_, line_}; }
    void restore(const Mark& mark);

    std::size_t offset() const { return offset_; }
    std::string_view text() const { return text_; }
    // Where `offset` is (at or after the last place counted from).
    SourcePosition positionAt(std::size_t offset);

private:
    class ValueText;

    int peek(std::size_t ahead = 0) const;
    bool startsValidEscape(std::size_t at) const;
    bool startsIdentifier(std::size_t at) const;
    bool startsNumber(std::size_t at) const;

    void consumeComments();
    void consumeWhitespace();
    void consumeEscape(std::string& out);
    ValueText consumeName();
    void consumeNumber(Token& token);
    void consumeNumeric(Token& token);
    void consumeIdentLike(Token& token);
    void consumeString(Token& token, char quote);
    void consumeUrl(Token& token);
    void consumeBadUrlRemnants();
    void consumeHashOrDelim(Token& token);

    std::string_view text_;
    std::size_t offset_ = 0;
    // Line counting runs behind the tokenizer, up to each token's start.
    std::size_t countedTo_ = 0;
    std::size_t lineStart_ = 0;
    std::uint32_t line_ = 1;
};

}  // namespace cssfilter::lower
