// The table of what a token's first byte tells, against the byte classes
// of the tokenization: a wrong entry would read a token of another kind.
#include "lower/syntax/token_start.h"

#include <gtest/gtest.h>

namespace cssfilter::lower {
namespace {

TokenStart startOf(unsigned char c) { return kTokenStarts[c]; }

TEST(TokenStart, EachByteIsToldAsTheTokenizationReadsIt) {
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        TokenStart expected = TokenStart::Other;
        if (letter || c == '_' || c >= 0x80) {
            expected = TokenStart::Name;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            expected = TokenStart::Whitespace;
        } else if (kSingleByteTokens[byte] != TokenKind::EndOfFile) {
            expected = TokenStart::Single;
        }
        EXPECT_EQ(startOf(byte), expected) << "byte " << c;
    }
}

TEST(TokenStart, BytesThatNeedACloserLookAreLeftToIt) {
    // A zero byte reads as U+FFFD; the others may start a number, a name, a
    // comment, a string or a delimiter, depending on what follows.
    for (unsigned char c : {'\0', '-', '+', '.', '0', '9', '\\', '/', '#', '@', '<', '"', '\'', '!', '\v'})
        EXPECT_EQ(startOf(c), TokenStart::Other) << "byte " << int{c};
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
