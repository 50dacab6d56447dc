// What the first byte of a token tells the tokenizer, looked up in one
// table: which way of reading the token (or comment) starts there. The
// tokenizer takes one look at it per token and goes straight to that way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

enum class TokenStart : std::uint8_t {
    Delim,           // a byte that is a delimiter token alone, whatever follows
    Single,          // ( ) , : ; [ ] { }: the token of that one byte
    Name,            // a letter, "_", a byte of 0x80 and above, or a zero byte (U+FFFD): an ident-like token
    Whitespace,      // a run of white space
    Digit,           // a numeric token
    PlusOrFullStop,  // "+" and ".": a numeric token, or a delimiter
    Minus,           // "-": a numeric token, an ident-like token, "-->", or a delimiter
    Quote,           // '"' and "'": a string
    NumberSign,      // "#": a hash, or a delimiter
    At,              // "@": an at-keyword, or a delimiter
    Solidus,         // "/": a comment, or a delimiter
    LessThan,        // "<": "<!--", or a delimiter
    ReverseSolidus,  // "\": an escape that starts an ident-like token, or a delimiter
};

// The token that a byte is alone, where it is one (EndOfFile: none).
inline constexpr std::array<TokenKind, 256> kSingleByteTokens = [] {
    std::array<TokenKind, 256> table{};
    table.fill(TokenKind::EndOfFile);
    table['('] = TokenKind::OpenParen;
    table[')'] = TokenKind::CloseParen;
    table[','] = TokenKind::Comma;
    table[':'] = TokenKind::Colon;
    table[';'] = TokenKind::Semicolon;
    table['['] = TokenKind::OpenSquare;
    table[']'] = TokenKind::CloseSquare;
    table['{'] = TokenKind::OpenCurly;
    table['}'] = TokenKind::CloseCurly;
    return table;
}();

inline constexpr std::array<TokenStart, 256> kTokenStarts = [] {
    std::array<TokenStart, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const auto at = static_cast<std::size_t>(c);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || c == '_' || c >= 0x80 || c == 0) {
            table[at] = TokenStart::Name;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            table[at] = TokenStart::Whitespace;
        } else if (c >= '0' && c <= '9') {
            table[at] = TokenStart::Digit;
        } else if (kSingleByteTokens[at] != TokenKind::EndOfFile) {
            table[at] = TokenStart::Single;
        }
    }
    table['+'] = TokenStart::PlusOrFullStop;
    table['.'] = TokenStart::PlusOrFullStop;
    table['-'] = TokenStart::Minus;
    table['"'] = TokenStart::Quote;
    table['\''] = TokenStart::Quote;
    table['#'] = TokenStart::NumberSign;
    table['@'] = TokenStart::At;
    table['/'] = TokenStart::Solidus;
    table['<'] = TokenStart::LessThan;
    table['\\'] = TokenStart::ReverseSolidus;
    return table;
}();

}  // namespace cssfilter::lower
