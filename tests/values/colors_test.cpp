// The colour syntax test and the colour conversion, form by form, with the
// places where the two deliberately disagree.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32.h"
#include "values/colors.h"

namespace cssfilter {
namespace {

// Packs red in the low byte, green in the next and blue in bits 16 to 23, the layout of a
// COLORREF: rgb(0xAA, 0xBB, 0xCC) is 0x00CCBBAA and pure red is 0xFF. Nothing masks the arguments,
// so each has to be 0 to 255, or it would spill into the next channel.
constexpr std::int32_t rgb(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return red | (green << 8) | (blue << 16);
}

// The two expectations are independent, since the shape test and the conversion may disagree:
// "rgb(1,2)" passes the first and gives no colour, while "#ggg" fails it and still converts. A
// packed colour lies between 0 and 0xFFFFFF, so -1 can't be mistaken for one. Rows that leave out
// alpha expect an empty alpha text.
struct ColorCase {
    std::string_view text;
    bool isColor;
    std::int32_t parsed;  // -1: no colour
    std::string_view alpha = {};
};

// GoogleTest prints the parameter of a failing row through this operator, which it finds because
// it stands in the same namespace as ColorCase.
std::ostream& operator<<(std::ostream& out, const ColorCase& c) { return out << '"' << c.text << '"'; }

// Percentages are taken times 2.55 and rounded: 25% is 63.75 and gives 64, 10% is 25.5 and gives
// 26, but 50% gives 127, because the product falls just below 127.5. Values above the channel
// clamp to 255 instead of wrapping, so 300 doesn't become 44.
const ColorCase kColorCases[] = {
    // Hex forms.
    {"#abc", true, rgb(0xAA, 0xBB, 0xCC)},
    {"#ABC", true, rgb(0xAA, 0xBB, 0xCC)},
    {"#aabbcc", true, rgb(0xAA, 0xBB, 0xCC)},
    {"#AaBbCc", true, rgb(0xAA, 0xBB, 0xCC)},
    {"#000000", true, 0},
    {"#ffffff", true, rgb(255, 255, 255)},
    {"#ff0000", true, 0xFF},
    {"#abc  ", true, rgb(0xAA, 0xBB, 0xCC)},  // trailing white space is trimmed
    {"#abcd", false, -1},
    {"#abcde", false, -1},
    {"#ab", false, -1},
    {"#", false, -1},
    {"#abcdefa", false, -1},
    {"#ggg", false, rgb(0, 0, 0)},      // the doubled digits read as strtol reads them
    {"#12345g", false, rgb(0x01, 0x23, 0x45)},  // reading stops at the g: 0x12345
    // Names, in any letter case; the table's keys are lower-case.
    {"red", true, 0xFF},
    {"Red", true, 0xFF},
    {"RED", true, 0xFF},
    {"aliceblue", true, rgb(0xF0, 0xF8, 0xFF)},
    {"yellowgreen", true, rgb(0x9A, 0xCD, 0x32)},
    {"LightGoldenrodYellow", true, rgb(0xFA, 0xFA, 0xD2)},
    {"grey", true, rgb(0x80, 0x80, 0x80)},
    {"red ", true, 0xFF},
    {" red", false, -1},
    {"transparent", false, -1},
    {"inherit", false, -1},
    {"graytext", false, -1},
    {"rebeccapurple", false, -1},
    {"redd", false, -1},
    {"lightgoldenrodyellowx", false, -1},
    // rgb() and rgba().
    {"rgb(255,0,0)", true, 0xFF},
    {"rgb(1, 2, 3)", true, rgb(1, 2, 3)},
    {"rgb( 1 ,2 , 3 )", true, rgb(1, 2, 3)},
    {"rgb(100%, 50%, 0%)", true, rgb(255, 127, 0)},
    {"rgb(25%,10%,100%)", true, rgb(64, 26, 255)},
    {"rgb(150%,0,0)", true, rgb(255, 0, 0)},
    {"rgb(300,0,0)", true, rgb(255, 0, 0)},
    {"rgb(300,2,3)", true, rgb(255, 2, 3)},
    {"rgb(99999999999,0,0)", true, rgb(255, 0, 0)},
    {"rgb(1,2)", true, -1},
    {"rgb(1,2,3,4)", true, -1},
    {"rgba(1,2,3)", true, -1},
    {"rgba(10,20,30,0.25)", true, rgb(10, 20, 30), "0.25"},
    {"rgba(10, 20, 30, 1)", true, rgb(10, 20, 30), "1"},
    {"rgb(10.5,0,0)", true, -1},
    {"rgb(-1,0,0)", false, -1},
    {"rgb(1,2,3", true, rgb(1, 2, 3)},  // no ")": the components run to the end
    {"rgb()", true, -1},
    {"rgb", false, -1},
    {"rgba", true, -1},  // the shape test stops at the end of the text
    {"rgbx", false, -1},
    {"rgb(a,b,c)", false, -1},
    {"RGB(1,2,3)", false, rgb(1, 2, 3)},  // the shape test is case-sensitive, the conversion lower-cases
    {"Rgb(1,2,3)", false, rgb(1, 2, 3)},
    // Nothing at all.
    {"", false, -1},
    {"   ", false, -1},
    {"ab", false, -1},
};

class ColorForms : public testing::TestWithParam<ColorCase> {};

// Runs both functions on the same text. A missing colour is turned into -1 and a missing alpha
// into an empty text, so that rows with and without a colour go through the same two comparisons.
TEST_P(ColorForms, IsColorAndParseColorAgreeWithTheTable) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(isColor(c.text), c.isColor);
    const std::optional<ParsedColor> parsed = parseColor(c.text);
    EXPECT_EQ(parsed ? static_cast<std::int32_t>(parsed->colorRef) : -1, c.parsed);
    EXPECT_EQ(parsed ? parsed->alphaText : "", c.alpha);
}

// Makes a separate test of each row, so a new row in the table needs no other change and one
// failing row doesn't stop the rest.
INSTANTIATE_TEST_SUITE_P(Table, ColorForms, testing::ValuesIn(kColorCases));

TEST(ParseColor, OnlyRgbaGivesAnAlphaText) {
    const std::optional<ParsedColor> rgba = parseColor("rgba(1,2,3,0.5)");
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->colorRef, static_cast<std::uint32_t>(rgb(1, 2, 3)));
    EXPECT_EQ(rgba->alphaText, "0.5");
    const std::optional<ParsedColor> red = parseColor("red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->colorRef, 0xFFu);
    EXPECT_EQ(red->alphaText, "");
    EXPECT_FALSE(parseColor(""));
}

// The alpha is well formed here, so the x in the third component alone costs the colour.
TEST(ParseColor, RgbaWithABadComponentIsNoColour) { EXPECT_FALSE(parseColor("rgba(1,2,x,0.5)")); }

// The expected values are read now, while the table holds those of its load, so this relies on the
// system colours staying unchanged in between. The mask keeps the three colour bytes that colorRef
// is compared on.
TEST(ParseColor, SystemColorNameGivesTheColourSampledAtLoad) {
    const DWORD window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(parseColor("window")->colorRef, window & 0xFFFFFFu);
    EXPECT_EQ(parseColor("WindowText")->colorRef, GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFFu);
    EXPECT_TRUE(isColor("Window"));
    EXPECT_TRUE(isColor("threedlightshadow"));
}

// The value counts only when ok is true; rows with rejected text carry a 0 that is not compared.
struct ComponentCase {
    std::string_view text;
    bool ok;
    std::int32_t value;
};

// Clamping comes after the scaling: 101% is 257.55 and gives 255. Signs, points and spaces are
// refused, so " 1" fails here although "rgb( 1 ,2 , 3 )" as a whole is a colour.
TEST(ParseColorComponent, DigitsOrPercentagesClampedToTheChannel) {
    const ComponentCase cases[] = {
        {"0", true, 0},
        {"255", true, 255},
        {"256", true, 255},
        {"99999999999", true, 255},  // saturates instead of overflowing
        {"00000000000000000000000000012", true, 12},
        {"50%", true, 127},  // 2.55 as a double is just below 2.55
        {"25%", true, 64},
        {"10%", true, 26},
        {"1%", true, 3},
        {"100%", true, 255},
        {"101%", true, 255},
        {"99999999999%", true, 255},
        {"%", true, 0},  // an empty number reads as 0
        {"", true, 0},
        {"1.5", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {"1%%", false, 0},
        {" 1", false, 0},
        {"1a", false, 0},
    };
    for (const ComponentCase& c : cases) {
        const std::optional<std::int32_t> component = parseColorComponent(c.text);
        EXPECT_EQ(component.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(*component, c.value) << '"' << c.text << '"';
        }
    }
}

}  // namespace
}  // namespace cssfilter
