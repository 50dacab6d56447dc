// Lengths as the importer reads them: number and unit out of a value text,
// twips of the absolute units, and the steps of the font-size keywords.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "import/length_values.h"

namespace cssfilter {
namespace {

// twips is the measure expected from toTwips, in whole twips of 1/1440 inch.
struct LengthCase {
    const char* text;
    double number;
    LengthUnit unit;
    std::int32_t twips;
};

class ParseLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(ParseLengthTest, GivesNumberUnitAndTwips) {
    const LengthCase& c = GetParam();
    const LengthValue length = parseLength(c.text);
    EXPECT_EQ(length.unit, c.unit) << c.text;
    // Without a unit the number is left open, so the zeros in the NoUnit rows are only fillers;
    // toTwips must still give 0 for them.
    if (c.unit != LengthUnit::None) {
        EXPECT_DOUBLE_EQ(length.number, c.number) << c.text;
    }
    EXPECT_EQ(toTwips(length), c.twips) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Units, ParseLengthTest,
    testing::Values(LengthCase{"12pt", 12, LengthUnit::Pt, 240}, LengthCase{"12PT", 12, LengthUnit::Pt, 240},
                    LengthCase{".5in", 0.5, LengthUnit::In, 720}, LengthCase{"2.54cm", 2.54, LengthUnit::Cm, 1440},
                    LengthCase{"10mm", 10, LengthUnit::Mm, 566}, LengthCase{"16px", 16, LengthUnit::Px, 240},
                    LengthCase{"1pc", 1, LengthUnit::Pc, 240}, LengthCase{"-1.5pt", -1.5, LengthUnit::Pt, -30},
                    LengthCase{"+3pt", 3, LengthUnit::Pt, 60}, LengthCase{"abc12pt", 12, LengthUnit::Pt, 240},
                    LengthCase{"1.5em", 1.5, LengthUnit::Em, 0}, LengthCase{"50%", 50, LengthUnit::Percent, 0},
                    LengthCase{"1.2.3pt", 1.2, LengthUnit::Pt, 24}, LengthCase{"1px", 1, LengthUnit::Px, 15},
                    LengthCase{"1mm", 1, LengthUnit::Mm, 56}, LengthCase{"1in", 1, LengthUnit::In, 1440}));

// The unit has to follow the number directly and end the text, so a blank on either side of pt
// leaves no unit at all. The relative words smaller and larger do not count as size keywords here.
INSTANTIATE_TEST_SUITE_P(
    NoUnit, ParseLengthTest,
    testing::Values(LengthCase{"12", 0, LengthUnit::None, 0}, LengthCase{"12 pt", 0, LengthUnit::None, 0},
                    LengthCase{"12ex", 0, LengthUnit::None, 0}, LengthCase{"12pt ", 0, LengthUnit::None, 0},
                    LengthCase{"1,5pt", 0, LengthUnit::None, 0}, LengthCase{"smaller", 0, LengthUnit::None, 0},
                    LengthCase{"larger", 0, LengthUnit::None, 0}, LengthCase{"", 0, LengthUnit::None, 0},
                    LengthCase{"auto", 0, LengthUnit::None, 0}));

TEST(ParseLength, SizeKeywordsInAnyCaseHaveNoNumber) {
    const LengthValue medium = parseLength("Medium");
    EXPECT_EQ(medium.unit, LengthUnit::SizeKeyword);
    EXPECT_EQ(medium.number, 0);
    EXPECT_EQ(medium.keyword, "medium");
    // Keyword sizes come out negative, which keeps medium (-220) apart from a plain 11pt (220).
    EXPECT_EQ(toTwips(medium), -220);
    EXPECT_EQ(parseLength("XX-LARGE").keyword, "xx-large");
}

// The sign counts only when it touches the number: a blank after it makes the value positive,
// while a letter before it does no harm.
TEST(ParseLength, MinusSignOnlyRightInFrontOfTheNumber) {
    EXPECT_DOUBLE_EQ(parseLength("-2em").number, -2);
    EXPECT_DOUBLE_EQ(parseLength("- 2em").number, 2);
    EXPECT_DOUBLE_EQ(parseLength("x-2pt").number, -2);
}

// Step 0 is also the answer for texts that are no keyword, so it does not by itself prove that
// medium was given.
TEST(FontSizeStep, RanksTheSevenKeywords) {
    const std::pair<const char*, std::int16_t> cases[] = {{"xx-small", -3}, {"x-small", -2}, {"small", -1},
                                                           {"medium", 0},   {"large", 1},    {"x-large", 2},
                                                           {"XX-Large", 3}, {"smaller", 0},  {"", 0}};
    for (const auto& [keyword, step] : cases) EXPECT_EQ(fontSizeStep(keyword), step) << keyword;
}

// Each step is a factor of 1.2 from 220 twips, cut toward zero: step 2 is 220 x 1.44 = 316.8 and
// gives -316. The array starts at step -3, hence the index step + 3.
TEST(KeywordFontSize, NegativeTwipsTruncated) {
    const std::int32_t expected[] = {-127, -152, -183, -220, -264, -316, -380};
    for (std::int16_t step = -3; step <= 3; ++step) EXPECT_EQ(keywordFontSize(step), expected[step + 3]) << step;
}

// Numbers of any size saturate instead of overflowing.
TEST(ToTwips, SaturatesAtTheThirtyTwoBitRange) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // At 20 twips a point this is about 2 x 10^12, far above the limit of 2147483647.
    EXPECT_EQ(toTwips(parseLength("99999999999pt")), kMax);
    EXPECT_EQ(toTwips(parseLength("-99999999999pt")), kMin);
    // 400 digits exceed even the range of a double, which ends near 1.8 x 10^308.
    EXPECT_EQ(toTwips(parseLength(std::string(400, '9') + "in")), kMax);
    EXPECT_EQ(toTwips(parseLength("-" + std::string(400, '9') + "px")), kMin);
    // NaN compares false with both limits, so a clamp built on comparisons alone would not catch
    // it.
    EXPECT_EQ(toTwips(std::numeric_limits<double>::quiet_NaN(), LengthUnit::Pt), 0);
    // A huge number with the keyword unit ends at the minimum, not the maximum, because keyword
    // sizes are negative.
    EXPECT_EQ(toTwips(1e300, LengthUnit::SizeKeyword), kMin);
}

}  // namespace
}  // namespace cssfilter
