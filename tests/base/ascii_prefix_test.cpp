// The block-at-a-time search for the first byte above 0x7F against the
// plain loop, over texts where that byte falls on every position of a block,
// at either side of a block's edge, and nowhere.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/ascii_prefix.h"

namespace cssfilter {
namespace {

TEST(AsciiPrefix, KnownTexts) {
    const struct {
        std::string_view text;
        std::size_t expected;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"\x80", 0},
        {"caf\xC3\xA9", 3},
        {"\x7F\x7F", 2},
        {"\xFF", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asciiPrefixLengthPlain(c.text), c.expected) << c.text;
        EXPECT_EQ(asciiPrefixLength(c.text), c.expected) << c.text;
    }
}

TEST(AsciiPrefix, AgreesWithThePlainLoopAtEveryPositionAndLength) {
    for (std::size_t length = 0; length <= 100; ++length) {
        const std::string ascii(length, 'x');
        EXPECT_EQ(asciiPrefixLength(ascii), length);
        for (std::size_t at = 0; at < length; ++at) {
            for (const char high : {'\x80', '\xC3', '\xFF'}) {
                std::string text = ascii;
                text[at] = high;
                ASSERT_EQ(asciiPrefixLength(text), asciiPrefixLengthPlain(text)) << length << " " << at;
                ASSERT_EQ(asciiPrefixLength(text), at);
            }
        }
    }
}

TEST(AsciiPrefix, LooksOnlyInsideTheView) {
    const std::string text = std::string(40, 'x') + "\x80";
    EXPECT_EQ(asciiPrefixLength(std::string_view(text).substr(0, 40)), 40u);
    EXPECT_EQ(asciiPrefixLength(std::string_view(text).substr(8)), 32u);
}

}  // namespace
}  // namespace cssfilter
