// The value texts of exported declarations: points from twips, integers,
// and upper-case hexadecimal colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/invariant.h"
#include "export/value_text.h"

namespace cssfilter {
namespace {

// Compares each formatter's result with an exact expected text. Points are twips divided by 20
// without trailing zeros, so 283 gives 14.15. ValueText is then checked for joining such pieces in
// call order and for refusing text beyond its capacity.
TEST(FormatPoints, Examples) {
    EXPECT_EQ(formatPoints(0), "0");
    EXPECT_EQ(formatPoints(30), "1.5");
    EXPECT_EQ(formatPoints(283), "14.15");
    EXPECT_EQ(formatPoints(-360), "-18");
    EXPECT_EQ(formatPoints(1), "0.05");
    EXPECT_EQ(formatPoints(-1), "-0.05");
    EXPECT_EQ(formatPoints(2), "0.1");
    EXPECT_EQ(formatPoints(-32768), "-1638.4");
    EXPECT_EQ(formatPoints(65535), "3276.75");
}

// Six significant digits of the default formatting are exact for every
// 16-bit value, signed or unsigned.
TEST(FormatPoints, EqualsDefaultFloatingPointFormattingForEvery16BitValue) {
    // The counter is wider than 16 bits because it must step to 65536 to end the loop.
    for (std::int32_t twips = -32768; twips <= 65535; ++twips) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%g", twips / 20.0);
        ASSERT_EQ(formatPoints(twips), expected) << twips;
    }
}

TEST(FormatInteger, IsPlainDecimal) {
    EXPECT_EQ(formatInteger(0), "0");
    EXPECT_EQ(formatInteger(150), "150");
    EXPECT_EQ(formatInteger(-7), "-7");
    EXPECT_EQ(formatInteger(2147483647), "2147483647");
}

TEST(FormatHexColor, IsRedGreenBlueInUpperCase) {
    // Red sits in the lowest byte: 0x000080FF holds FF red, 80 green and 00 blue.
    EXPECT_EQ(formatHexColor(0x000080FF), "#FF8000");
    EXPECT_EQ(formatHexColor(0), "#000000");
    EXPECT_EQ(formatHexColor(0x00ABCDEF), "#EFCDAB");
    // The top byte is left out of the text, so FF here changes nothing.
    EXPECT_EQ(formatHexColor(0xFF0A0B0C), "#0C0B0A");
    EXPECT_EQ(formatHexColor(0x40000000), "#000000");
}

TEST(ValueText, AppendsPieces) {
    ValueText text;
    EXPECT_TRUE(text.empty());
    text.appendPoints(-30).append("pt ").appendInteger(4).append("px ").appendHexColor(0x123456);
    EXPECT_EQ(text.view(), "-1.5pt 4px #563412");
}

TEST(ValueText, RefusesToOverflow) {
    ValueText text;
    // Filling to exactly kCapacity must succeed: a throw here would fail the test before the extra
    // character is tried.
    text.append(std::string(ValueText::kCapacity, 'x'));
    EXPECT_THROW(text.append("y"), InvariantBroken);
}

}  // namespace
}  // namespace cssfilter
