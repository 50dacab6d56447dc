// What the first byte of a token tells the tokenizer, looked up in one
// table: which way of reading the token (or comment) starts there. The
// tokenizer takes one look at it per token and goes straight to that way.
// Beside it, the bytes that runs of names and of white space are made of,
// and the loop over such a run, which the tokenizer and the byte scanner
// (read_past_scanner.h) share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The bytes that go on a name as they stand, in runs read at once: letters,
// digits, "-", "_" and every byte of 0x80 and above. The zero byte (read as
// U+FFFD) and "\" (an escape) go on a name too, but change what it reads as.
inline constexpr std::array<bool, 256> kPlainNameBytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        table[static_cast<std::size_t>(c)] = letter || (c >= '0' && c <= '9') || c == '-' || c == '_' || c >= 0x80;
    }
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

// The bytes of white space: " ", "\t", "\n", "\r" and "\f".
inline constexpr std::array<bool, 256> kWhitespaceBytes = [] {
    std::array<bool, 256> table{};
    for (const char c : {' ', '\t', '\n', '\r', '\f'}) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// Just past the last byte that ends both a run of plain name bytes and one
// of white space (a "}" or ";" at the end of most sheets), or the start of
// the text: a run that starts before it ends at that byte at the latest, so
// its loop need not look for the end of the text. Looked for among the last
// few bytes only, so that it is found at once whatever the text ends with.
inline const char* runsCheckedFrom(std::string_view text) {
    constexpr std::size_t kBytesLookedAt = 64;
    for (std::size_t back = 1; back <= kBytesLookedAt && back <= text.size(); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if (!kPlainNameBytes[c] && !kWhitespaceBytes[c])
            return text.data() + text.size() - back + 1;
    }
    return text.data();
}

// Past the run from `from` of the bytes that `inRun` holds (kPlainNameBytes
// or kWhitespaceBytes), to `end` at most; the run needs no look for the end
// when it starts before `checkedFrom`, what runsCheckedFrom() gives.
inline const char* pastRun(const char* from, const char* checkedFrom, const char* end,
                           const std::array<bool, 256>& inRun) {
    auto holds = [&](const char* at) { return inRun[static_cast<unsigned char>(*at)]; };
    if (from < checkedFrom) {
        while (holds(from)) ++from;
        return from;
    }
    while (from != end && holds(from)) ++from;
    return from;
}

}  // namespace cssfilter::lower
