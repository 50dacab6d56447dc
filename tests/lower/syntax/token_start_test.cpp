// The table of what a token's first byte tells, against the byte classes
// of the tokenization: a wrong entry would read a token of another kind.
#include "lower/syntax/token_start.h"

#include <utility>

#include <gtest/gtest.h>

namespace cssfilter::lower {
namespace {

TokenStart startOf(unsigned char c) { return kTokenStarts[c]; }

// The way of reading that a byte starts, told by the classes of bytes.
TokenStart expectedStartOf(int c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter || c == '_' || c >= 0x80 || c == 0) return TokenStart::Name;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') return TokenStart::Whitespace;
    if (c >= '0' && c <= '9') return TokenStart::Digit;
    switch (c) {
    case '(': case ')': case ',': case ':': case ';': case '[': case ']': case '{': case '}': return TokenStart::Single;
    case '+': case '.': return TokenStart::PlusOrFullStop;
    case '-': return TokenStart::Minus;
    case '"': case '\'': return TokenStart::Quote;
    case '#': return TokenStart::NumberSign;
    case '@': return TokenStart::At;
    case '/': return TokenStart::Solidus;
    case '<': return TokenStart::LessThan;
    case '\\': return TokenStart::ReverseSolidus;
    default: return TokenStart::Delim;
    }
}

TEST(TokenStart, EachByteIsToldAsTheTokenizationReadsIt) {
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(startOf(static_cast<unsigned char>(c)), expectedStartOf(c)) << "byte " << c;
    }
}

TEST(TokenStart, BytesThatStartOneKindOrAnotherAreLeftToACloserLook) {
    // These may start a number, a name, a comment, a string or a delimiter,
    // depending on what follows; none is read as a delimiter at once.
    for (unsigned char c : {'-', '+', '.', '\\', '/', '#', '@', '<', '"', '\''}) {
        EXPECT_NE(startOf(c), TokenStart::Delim) << "byte " << int{c};
        EXPECT_NE(startOf(c), TokenStart::Single) << "byte " << int{c};
    }
    // and these are delimiters whatever follows.
    for (unsigned char c : {'!', '*', '>', '~', '|', '^', '$', '=', '&', '%', '?', '\v', '\x7f', '\x01'}) {
        EXPECT_EQ(startOf(c), TokenStart::Delim) << "byte " << int{c};
    }
}

TEST(TokenStart, SingleByteTokensAreTheirKinds) {
    const std::pair<char, TokenKind> cases[] = {
        {'(', TokenKind::OpenParen},    {')', TokenKind::CloseParen},  {',', TokenKind::Comma},
        {':', TokenKind::Colon},        {';', TokenKind::Semicolon},   {'[', TokenKind::OpenSquare},
        {']', TokenKind::CloseSquare},  {'{', TokenKind::OpenCurly},   {'}', TokenKind::CloseCurly},
    };
    for (const auto& [c, kind] : cases) {
        EXPECT_EQ(startOf(static_cast<unsigned char>(c)), TokenStart::Single) << c;
        EXPECT_EQ(kSingleByteTokens[static_cast<unsigned char>(c)], kind) << c;
    }
}

}  // namespace
}  // namespace cssfilter::lower
