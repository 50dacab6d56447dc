// Paragraph fields: alignment, keep and break flags, line spacing, first-line
// indent and margins, with their mask bits, and the low 16 bits that the
// fixed part keeps of measures that do not fit.
#include <gtest/gtest.h>

#include <string>

#include "hostdata/style_record.h"
#include "import_runner.h"

namespace cssfilter::test_support {
namespace {

namespace R = StyleRecord;

// Every converted record gets these: the keep and break bits (for the
// default widow and orphan control) and the list start default.
constexpr std::uint32_t kDefaultParaMask = 0x100000 | 0x1000;

// paraFlags is the complete expected field, so each row also proves that no other bit is set;
// paraMask tells which parts of the record count as given.
struct FlagsCase {
    const char* declarations;
    std::uint16_t paraFlags;
    std::uint32_t paraMask;
};

class ParagraphFlagsTest : public testing::TestWithParam<FlagsCase> {};

TEST_P(ParagraphFlagsTest, AlignmentKeepAndBreakBits) {
    const FlagsCase& c = GetParam();
    // importOne also demands that the rule gives exactly one record, so declarations whose values
    // are ignored must still leave a record behind.
    const DecodedRecord record = importOne(std::string("p { ") + c.declarations + " }");
    EXPECT_EQ(record.u16(R::kParaFlags), c.paraFlags) << c.declarations;
    EXPECT_EQ(record.paraMask(), c.paraMask) << c.declarations;
}

// The top two bits hold the alignment: 0x0000 left, 0x4000 right, 0x8000 center, 0xC000 justify.
// The 0x20 in most rows comes from the default widow and orphan control. As left has the same
// flags as no alignment, only mask bit 0x1 tells the two apart. In the last row zero widows and
// orphans clear 0x20, and mask bit 0x100000 goes with it.
INSTANTIATE_TEST_SUITE_P(
    Alignment, ParagraphFlagsTest,
    testing::Values(FlagsCase{"text-align: center", 0x8020, kDefaultParaMask | 0x1},
                    FlagsCase{"text-align: left", 0x0020, kDefaultParaMask | 0x1},
                    FlagsCase{"text-align: right", 0x4020, kDefaultParaMask | 0x1},
                    FlagsCase{"text-align: justify", 0xC020, kDefaultParaMask | 0x1},
                    // Keywords are exact: the stored CENTER is none.
                    FlagsCase{"text-align: CENTER", 0x0020, kDefaultParaMask},
                    FlagsCase{"text-align: right; widows: 0; orphans: 0", 0x4000, 0x1000 | 0x1}));

// Default control gives 0x20; a larger widows count gives 0x80 instead, a larger orphans count
// 0x40. Avoiding a break inside adds 0x01, avoiding one after adds 0x08, and forcing one before
// adds 0x10. Mask bit 0x100000 is present when at least one of these bits is set: widows and
// orphans of 1 clear it, but a forced break brings it back in the last row. The count 99999999999
// does not fit 32 bits and must still act as a large one.
INSTANTIATE_TEST_SUITE_P(
    KeepAndBreak, ParagraphFlagsTest,
    testing::Values(FlagsCase{"color: red", 0x20, kDefaultParaMask},
                    FlagsCase{"widows: 1; orphans: 1", 0x00, 0x1000},
                    FlagsCase{"widows: 5", 0x80, kDefaultParaMask},
                    FlagsCase{"orphans: 3", 0x40, kDefaultParaMask},
                    FlagsCase{"orphans: 3; widows: 1", 0x40, kDefaultParaMask},
                    FlagsCase{"widows: 99999999999", 0x80, kDefaultParaMask},
                    FlagsCase{"page-break-inside: avoid", 0x21, kDefaultParaMask},
                    FlagsCase{"color: red; page-break-inside: always", 0x20, kDefaultParaMask},
                    FlagsCase{"page-break-after: avoid", 0x28, kDefaultParaMask},
                    FlagsCase{"page-break-before: always", 0x30, kDefaultParaMask},
                    FlagsCase{"widows: 0; orphans: 1; page-break-before: always", 0x10, kDefaultParaMask}));

struct SpacingCase {
    const char* value;
    std::optional<std::uint16_t> lineSpacing;  // none: not set
};

class LineSpacingTest : public testing::TestWithParam<SpacingCase> {};

TEST_P(LineSpacingTest, FromLineHeight) {
    const SpacingCase& c = GetParam();
    const DecodedRecord record = importOne(std::string("p { line-height: ") + c.value + " }");
    // An ignored line-height has to leave the field at 0 and mask bit 0x40 clear; checking the
    // field alone would not show whether a value was set.
    EXPECT_EQ(record.u16(R::kLineSpacing), c.lineSpacing.value_or(0)) << c.value;
    EXPECT_EQ((record.paraMask() & 0x40) != 0, c.lineSpacing.has_value()) << c.value;
}

// Relative heights are stored in hundredths of a line, so 1.5em and 150% both give 150, while
// absolute ones are twips with bit 0x8000 set. A bare number has no unit and is ignored. Unlike
// the text-align keywords, normal is taken in any case. -1em is -100, which reads as 0xFF9C in 16
// bits, and the huge em value saturates at 0x7FFFFFFF, whose low 16 bits are 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Values, LineSpacingTest,
    testing::Values(SpacingCase{"1.5em", 150}, SpacingCase{"150%", 150}, SpacingCase{"12pt", 0x8000 | 240},
                    SpacingCase{"normal", 100}, SpacingCase{"NORMAL", 100}, SpacingCase{"1.5", std::nullopt},
                    SpacingCase{"1.15em", 114},  // 1.15 x 100 lies just below 115
                    SpacingCase{"-1em", 0xFF9C},
                    // 40000 twips: the exact-spacing bit and the low 15 bits.
                    SpacingCase{"2000pt", 0x8000 | (40000 & 0x7FFF)},
                    SpacingCase{"99999999999em", 0xFFFF}));

TEST(TextIndent, AbsoluteInTheFixedPartRelativeAsRecords) {
    const DecodedRecord points = importOne("p { text-indent: 18pt }");
    EXPECT_EQ(points.i16(R::kFirstIndent), 360);
    EXPECT_NE(points.paraMask() & 0x8, 0u);
    EXPECT_TRUE(points.attributes.empty());

    const DecodedRecord negative = importOne("p { text-indent: -18pt }");
    EXPECT_EQ(negative.i16(R::kFirstIndent), -360);

    // A relative indent goes into an attribute record alone, ems in hundredths under code 1 and
    // percent as it stands under code 5. The fixed field stays 0 with its mask bit 0x8 clear, so
    // the zero is not taken for a given indent.
    const DecodedRecord ems = importOne("p { text-indent: -2em }");
    EXPECT_EQ(attrs(ems), (std::vector<Attr>{{20, 12, 1, 3, -200}}));
    EXPECT_EQ(ems.i16(R::kFirstIndent), 0);
    EXPECT_EQ(ems.paraMask() & 0x8, 0u);

    const DecodedRecord percent = importOne("p { text-indent: 10% }");
    EXPECT_EQ(attrs(percent), (std::vector<Attr>{{20, 12, 5, 3, 10}}));
}

TEST(Margins, FourRecordsAndTheIndentsAndSpacing) {
    // Attribute types 4 to 7 are left, top, right and bottom, and code 4 marks a value in twips.
    // Each side is stored twice, as an attribute record and in a fixed field with its own mask
    // bit.
    const DecodedRecord record = importOne("p { margin: 10pt }");
    EXPECT_EQ(attrs(record), (std::vector<Attr>{{20, 4, 4, 3, 200}, {20, 5, 4, 3, 200}, {20, 6, 4, 3, 200},
                                                {20, 7, 4, 3, 200}}));
    EXPECT_EQ(record.i16(R::kLeftIndent), 200);
    EXPECT_EQ(record.i16(R::kSpaceBefore), 200);
    EXPECT_EQ(record.i16(R::kRightIndent), 200);
    EXPECT_EQ(record.i16(R::kSpaceAfter), 200);
    EXPECT_EQ(record.paraMask(), kDefaultParaMask | 0x2 | 0x4 | 0x10 | 0x20);
}

// margin: 0 has no unit and therefore is no absolute length either: it sets nothing, not even a
// zero margin.
TEST(Margins, OnlyAbsoluteLengthsCount) {
    for (const char* css : {"p { margin-left: 2em }", "p { color: red; margin: 0 }", "p { margin-top: 5% }"}) {
        const DecodedRecord record = importOne(css);
        EXPECT_TRUE(record.attributes.empty()) << css;
        EXPECT_EQ(record.paraMask(), kDefaultParaMask) << css;
    }
    // margin: 1em 2pt: only left and right are absolute.
    const DecodedRecord mixed = importOne("p { margin: 1em 2pt }");
    EXPECT_EQ(attrs(mixed), (std::vector<Attr>{{20, 4, 4, 3, 40}, {20, 6, 4, 3, 40}}));
    EXPECT_EQ(mixed.paraMask(), kDefaultParaMask | 0x2 | 0x4);
}

// Both rules feed one record, so the later 2pt replaces the 1pt of the first rule and gives 40,
// while the bottom margin from the first rule is kept.
TEST(Margins, SidesInOrderWhateverTheSourceOrderAndTheLastValueWins) {
    const DecodedRecord record =
        importOne("p { margin-bottom: 4pt; margin-left: 1pt } p { margin-left: 2pt; margin-top: 3pt }");
    EXPECT_EQ(attrs(record), (std::vector<Attr>{{20, 4, 4, 3, 40}, {20, 5, 4, 3, 60}, {20, 7, 4, 3, 80}}));
}

TEST(Margins, NegativeAndOversizedMarginsKeepTheLow16BitsInTheFixedPart) {
    const DecodedRecord negative = importOne("p { margin-left: -10pt }");
    EXPECT_EQ(attrs(negative), (std::vector<Attr>{{20, 4, 4, 3, -200}}));
    EXPECT_EQ(negative.i16(R::kLeftIndent), -200);

    // 40000 twips do not fit a signed 16-bit field, so it is read unsigned here; as i16 the same
    // bits would be -25536. The attribute record has 32 bits and keeps the full value.
    const DecodedRecord large = importOne("p { margin-right: 2000pt }");
    EXPECT_EQ(attrs(large), (std::vector<Attr>{{20, 6, 4, 3, 40000}}));
    EXPECT_EQ(large.u16(R::kRightIndent), 40000);

    // The measure saturates at 2147483647 before it is cut to the low 16 bits, which are then all
    // ones.
    const DecodedRecord huge = importOne("p { margin-top: 99999999999pt }");
    EXPECT_EQ(attrs(huge), (std::vector<Attr>{{20, 5, 4, 3, 2147483647}}));
    EXPECT_EQ(huge.u16(R::kSpaceBefore), 0xFFFF);
}

// The float in each rule is there to fix the order: the comparison covers the whole list, and type
// 19 must come before type 8, so the records are not sorted by type number. Both carry their
// meaning in the code alone, hence value type 0, no value and 16 bytes instead of 20.
TEST(WhiteSpace, CodesAfterTheFloatRecord) {
    const std::pair<const char*, std::uint32_t> cases[] = {{"normal", 25}, {"pre", 26}, {"nowrap", 27}};
    for (const auto& [value, code] : cases) {
        const DecodedRecord record = importOne(std::string("p { float: left; white-space: ") + value + " }");
        EXPECT_EQ(attrs(record), (std::vector<Attr>{{16, 19, 34, 0}, {16, 8, code, 0}})) << value;
    }
}

}  // namespace
}  // namespace cssfilter::test_support
