// What the first byte of a token tells the tokenizer, looked up in one
// table: a name that starts with a byte that stands for itself, white space,
// a token of that one byte, or a token (or comment) that needs a closer look.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

enum class TokenStart : std::uint8_t { Other, Name, Whitespace, Single };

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
        // Letters, "_" and every byte of 0x80 and above (the zero byte,
        // which reads as U+FFFD, needs the closer look).
        const bool nameStart = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
        const bool whitespace = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (nameStart) {
            table[at] = TokenStart::Name;
        } else if (whitespace) {
            table[at] = TokenStart::Whitespace;
        } else if (kSingleByteTokens[at] != TokenKind::EndOfFile) {
            table[at] = TokenStart::Single;
        }
    }
    return table;
}();

}  // namespace cssfilter::lower
