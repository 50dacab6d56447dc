// The fixed system color scheme.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

// Compares GetSysColor with a table of expected colors, then pins the byte order with raw numbers
// and checks that unknown indexes give zero. The helper builds expected values with red in the low
// byte: rgb(255, 255, 225) gives 0xE1FFFF. Its arguments must stay within 0 to 255, since a larger
// one would spill into the next color's byte.
constexpr COLORREF rgb(unsigned red, unsigned green, unsigned blue) {
    return red | (green << 8) | (blue << 16);
}

struct ColorCase {
    int index;
    COLORREF color;
};

TEST(SystemColors, ClassicWindowsScheme) {
    const ColorCase cases[] = {
        {COLOR_SCROLLBAR, rgb(192, 192, 192)},   {COLOR_BACKGROUND, rgb(0, 128, 128)},
        {COLOR_ACTIVECAPTION, rgb(0, 0, 128)},   {COLOR_INACTIVECAPTION, rgb(128, 128, 128)},
        {COLOR_WINDOW, 0xFFFFFFu},               {COLOR_WINDOWTEXT, 0u},
        {COLOR_HIGHLIGHT, rgb(0, 0, 128)},       {COLOR_HIGHLIGHTTEXT, rgb(255, 255, 255)},
        {COLOR_BTNFACE, 0xC0C0C0u},              {COLOR_BTNSHADOW, rgb(128, 128, 128)},
        {COLOR_GRAYTEXT, rgb(128, 128, 128)},    {COLOR_INACTIVECAPTIONTEXT, rgb(192, 192, 192)},
        {COLOR_3DDKSHADOW, 0u},                  {COLOR_INFOTEXT, 0u},
        {COLOR_INFOBK, rgb(255, 255, 225)},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetSysColor(c.index), c.color);
    }
}

// These literals bypass rgb, so a byte order swapped in both rgb and GetSysColor would still show
// up.
TEST(SystemColors, RedIsTheLowestByte) {
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), 0x00E1FFFFu);
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0x00808000u);
}

TEST(SystemColors, UnknownIndexesGiveZero) {
    for (int index : {-1, 25, 31, 1000}) EXPECT_EQ(GetSysColor(index), 0u) << index;
}

}  // namespace
