// The paragraph border of a style without a frame (side lines, line style,
// width and colour), and list numbering from list-style-type.
#include <gtest/gtest.h>

#include <string>

#include "hostdata/style_record.h"
#include "import_runner.h"

namespace cssfilter::test_support {
namespace {

namespace R = StyleRecord;

constexpr std::uint32_t kBorderFlagsBit = 0x80;
constexpr std::uint32_t kBorderWidthBit = 0x100;
constexpr std::uint32_t kBorderColorBit = 0x200000;

struct BorderCase {
    const char* declarations;
    std::uint16_t borderFlags;
    std::optional<std::uint16_t> borderWidth;   // none: no side present
    std::optional<std::uint32_t> borderColor;   // none: no colour given
};

class ParagraphBorderTest : public testing::TestWithParam<BorderCase> {};

// display: block keeps the border properties from giving the style a frame.
TEST_P(ParagraphBorderTest, FlagsWidthAndColour) {
    const BorderCase& c = GetParam();
    const DecodedRecord record = importOne(std::string("p { display: block; ") + c.declarations + " }");
    const std::uint32_t mask = record.paraMask();
    EXPECT_EQ(record.u16(R::kBorderFlags), c.borderFlags) << c.declarations;
    EXPECT_EQ((mask & kBorderFlagsBit) != 0, c.borderFlags != 0x200) << c.declarations;
    EXPECT_EQ(record.u16(R::kBorderWidth), c.borderWidth.value_or(0)) << c.declarations;
    EXPECT_EQ((mask & kBorderWidthBit) != 0, c.borderWidth.has_value()) << c.declarations;
    EXPECT_EQ(record.u32(R::kBorderColor), c.borderColor.value_or(0)) << c.declarations;
    EXPECT_EQ((mask & kBorderColorBit) != 0, c.borderColor.has_value()) << c.declarations;
    EXPECT_EQ(record.attributes.size(), 1u) << describeRecord(record);  // the display record only
}

INSTANTIATE_TEST_SUITE_P(
    Sides, ParagraphBorderTest,
    testing::Values(
        BorderCase{"border-left-width: 1pt; border-left-style: solid", 0x21, 20, std::nullopt},
        BorderCase{"border-left-width: 1pt; border-left-style: solid; border-top-width: 2pt; "
                   "border-top-style: double",
                   0x25, 20, std::nullopt},
        BorderCase{"border-bottom-style: double; border-bottom-width: thick", 0x48, 60, std::nullopt},
        BorderCase{"border-right-width: medium; border-right-style: dashed", 0x22, 30, std::nullopt},
        BorderCase{"border-top-width: thin; border-top-style: groove; border-bottom-width: thin; "
                   "border-bottom-style: ridge",
                   0x2C, 15, std::nullopt},
        BorderCase{"border-top-width: 2pt; border-top-style: double; border-left-width: 3pt; "
                   "border-left-style: double",
                   0x45, 40, std::nullopt},
        // The keyword none is a style: the side is drawn as a single line.
        BorderCase{"border-left-width: 2pt; border-left-style: none", 0x21, 40, std::nullopt},
        // A side needs both a width and a style.
        BorderCase{"border-left-style: solid", 0x200, std::nullopt, std::nullopt},
        BorderCase{"border-left-width: 1pt", 0x200, std::nullopt, std::nullopt},
        BorderCase{"border-left-width: 1pt; border-left-style: hidden", 0x200, std::nullopt, std::nullopt},
        // em and percent widths are 0: the side is there, its width 0, and
        // the border flags stay the default.
        BorderCase{"border-left-width: 1em; border-left-style: solid", 0x200, 0, std::nullopt},
        // A zero width is replaced by the next present side's width.
        BorderCase{"border-left-width: 0pt; border-left-style: solid; border-bottom-width: 2pt; "
                   "border-bottom-style: solid",
                   0x29, 40, std::nullopt},
        // A later declaration replaces an earlier one.
        BorderCase{"border-left-width: 1pt; border-left-style: solid; border-left-width: 3pt", 0x21, 60,
                   std::nullopt},
        // Keywords are exact: THIN stores as written and is no width.
        BorderCase{"border-left-width: THIN; border-left-style: solid", 0x200, std::nullopt, std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Colours, ParagraphBorderTest,
    testing::Values(
        BorderCase{"border-top-width: 1pt; border-top-style: solid; border-top-color: #0000ff", 0x24, 20,
                   0xFF0000},
        // The first colour that is not black, sides in the order left,
        // top, right, bottom, whether or not that side is drawn.
        BorderCase{"border-top-width: 1pt; border-top-style: solid; border-top-color: blue; "
                   "border-left-color: red",
                   0x24, 20, 0x0000FF},
        BorderCase{"border-top-width: 1pt; border-top-style: solid; border-left-color: black; "
                   "border-bottom-color: lime",
                   0x24, 20, 0x00FF00},
        BorderCase{"border-top-width: 1pt; border-top-style: solid; border-top-color: black", 0x24, 20, 0},
        // Colours without a present side change nothing.
        BorderCase{"border-top-color: red", 0x200, std::nullopt, std::nullopt}));

TEST(ParagraphBorder, AnInvalidLaterColourLeavesTheEarlierOne) {
    // The second colour passes the reader (its digits are not examined) but
    // does not convert.
    const DecodedRecord record = importOne(
        "p { display: block; border-top-width: 1pt; border-top-style: solid; border-top-color: red; "
        "border-top-color: rgb(1.5,0,0) }");
    EXPECT_EQ(record.u32(R::kBorderColor), 0x0000FFu);
}

struct ListCase {
    const char* keyword;
    std::uint16_t listType;
    std::uint16_t bulletChar;
};

class ListTest : public testing::TestWithParam<ListCase> {};

TEST_P(ListTest, TypeAndSettings) {
    const ListCase& c = GetParam();
    const DecodedRecord record = importOne(std::string("ul { list-style-type: ") + c.keyword + " }");
    EXPECT_EQ(record.u16(R::kListType), c.listType) << c.keyword;
    EXPECT_EQ(record.u16(R::kBulletChar), c.bulletChar) << c.keyword;
    EXPECT_EQ(record.u16(R::kListStart), 1) << c.keyword;
    constexpr std::uint32_t defaults = 0x100000 | 0x1000;
    if (c.listType == 1) {
        EXPECT_EQ(record.paraMask(), defaults | 0x800);
        EXPECT_EQ(record.u8(R::kListField216), 0);
    } else if (c.listType == 2) {
        EXPECT_EQ(record.paraMask(), defaults | 0x800 | 0x8000 | 0x10000 | 0x20000 | 0x40000);
        EXPECT_EQ(record.u16(R::kListField223), 0);
        EXPECT_EQ(record.u16(R::kListField226), 0xFFFF);
        EXPECT_EQ(record.u16(R::kListField219), 0);
        EXPECT_EQ(record.u8(R::kListField216), 32);
    } else {
        EXPECT_EQ(record.paraMask(), defaults | 0x800 | 0x80000 | 0x8000 | 0x40000);
        EXPECT_EQ(record.u16(R::kListField219), 1);
        EXPECT_EQ(record.u16(R::kListField223), 32);
        EXPECT_EQ(record.u16(R::kListField226), 0);
        EXPECT_EQ(record.u8(R::kListField216), 32);
    }
    EXPECT_EQ(record.u16(R::kListField217), 0);
    EXPECT_EQ(record.u16(R::kListField221), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, ListTest,
    testing::Values(ListCase{"none", 1, 0}, ListCase{"disc", 2, 0x2022}, ListCase{"circle", 2, 0x25E6},
                    ListCase{"square", 2, 0x25AA}, ListCase{"decimal", 3, 0}, ListCase{"lower-alpha", 4, 0},
                    ListCase{"lower-latin", 4, 0}, ListCase{"upper-alpha", 5, 0}, ListCase{"upper-latin", 5, 0},
                    ListCase{"upper-roman", 6, 0}, ListCase{"lower-roman", 7, 0},
                    ListCase{"decimal-leading-zero", 3, 0}, ListCase{"lower-greek", 3, 0},
                    ListCase{"armenian", 3, 0}, ListCase{"georgian", 3, 0}));

TEST(Lists, ListStyleShorthandAndNoList) {
    const DecodedRecord roman = importOne("ol { list-style: upper-roman inside }");
    EXPECT_EQ(roman.u16(R::kListType), 6);

    const DecodedRecord plain = importOne("p { color: red }");
    EXPECT_EQ(plain.u16(R::kListType), 0);
    EXPECT_EQ(plain.paraMask() & 0x800, 0u);
}

}  // namespace
}  // namespace cssfilter::test_support
