// Frames of table-like styles (per-side borders, padding, background,
// vertical alignment), the placement records (width, height, position,
// offsets, float), page breaks, stacking order, opacity and direction, and
// the order of all attribute records with and without a frame.
#include <gtest/gtest.h>

#include <string>

#include "hostdata/style_record.h"
#include "import_runner.h"

namespace cssfilter::test_support {
namespace {

namespace R = StyleRecord;

// Returns the frame by value, so a caller may pass the temporary that importOne gives and keep the
// result. The frame is looked for only in the first attribute record, which is where the display
// record stands.
DecodedFrame frameOf(const DecodedRecord& record) {
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is only
    // noted here and the next line keeps front() from being called on an empty list.
    EXPECT_FALSE(record.attributes.empty()) << describeRecord(record);
    if (record.attributes.empty() || !record.attributes.front().frame) return {};
    return *record.attributes.front().frame;
}

// A width without a style draws no border, yet it is enough to give the style a table-cell frame.
// That makes it the shortest way to see a frame with its defaults alone.
TEST(Frame, DefaultsOfAFrameWithNothingInIt) {
    const DecodedRecord record = importOne("td { border-left-width: 1pt }");
    EXPECT_EQ(record.kind(), 1);
    ASSERT_EQ(record.attributes.size(), 1u);
    EXPECT_EQ(attrs(record), (std::vector<Attr>{{100, 1, 19, 0}}));
    const DecodedFrame frame = frameOf(record);
    // The display record is 100 bytes: 16 as for one without a frame, then these 84. Numbers are
    // little-endian, so the 0x50 of 0x50000000 lands in the last of bytes 16 to 19.
    Bytes expected(84, 0);
    expected[8] = 30;   // left padding
    expected[12] = 30;  // right padding
    expected[19] = 0x50;  // frameBackColor 0x50000000
    EXPECT_EQ(frame.bytes, expected);
    // The fixed part is 274 bytes and the name "td" takes 6, two for each character and two more;
    // then comes the display record.
    EXPECT_EQ(record.recordSize, 274u + 6 + 100);
}

TEST(Frame, SidesWithWidthAndStyleAndTheirColours) {
    const DecodedRecord record = importOne(
        "td { border-left-width: 1pt; border-left-style: solid; border-left-color: red; "
        "border-top-width: 2pt; border-top-style: double; border-right-color: blue; "
        "border-bottom-width: thick }");
    // A side counts only when it has both a width and a style. The right side has just a colour
    // and the bottom just a width, so both stay zero and set no mask bit. Top is drawn without a
    // colour of its own, so its colour stays 0 and only the left side adds a colour bit.
    const DecodedFrame frame = frameOf(record);
    EXPECT_EQ(frame.frameMask, 0x1u | 0x2u | 0x100u);
    // The sides run left, top, right, bottom, and widths are in twentieths of a point: 1pt is 20,
    // 2pt is 40. Colours hold red in the lowest byte.
    EXPECT_EQ(frame.borderWidths, (std::array<std::uint16_t, 4>{20, 40, 0, 0}));
    EXPECT_EQ(frame.borderColors, (std::array<std::uint32_t, 4>{0x0000FF, 0, 0, 0}));
    // The paragraph border stays the default: a frame carries its own.
    EXPECT_EQ(record.u16(R::kBorderFlags), 0x200);
    EXPECT_EQ(record.paraMask() & (0x80 | 0x100 | 0x200000), 0u);
}

TEST(Frame, BackgroundAlsoGoesIntoTheCharacterBackground) {
    const DecodedRecord record = importOne("td { display: table-cell; background-color: #00ff00 }");
    const DecodedFrame frame = frameOf(record);
    EXPECT_EQ(frame.frameBackColor, 0x00FF00u);
    EXPECT_EQ(frame.frameMask, 0x1000u);
    EXPECT_EQ(record.u32(R::kBackColor), 0x00FF00u);
    EXPECT_EQ(record.charMask(), 0x100u);
}

// Baseline and text-top still bring about a frame but store no placement. Since top is also 0,
// only mask bit 0x2000 tells an explicit top from an alignment that was not taken over.
TEST(Frame, VerticalAlignment) {
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"top", 0}, {"middle", 1}, {"bottom", 2}, {"baseline", std::nullopt}, {"text-top", std::nullopt}};
    for (const auto& [value, placement] : cases) {
        const DecodedFrame frame = frameOf(importOne(std::string("td { vertical-align: ") + value + " }"));
        EXPECT_EQ(frame.verticalAlign, placement.value_or(0)) << value;
        EXPECT_EQ(frame.frameMask, placement ? 0x2000u : 0u) << value;
    }
}

TEST(Frame, PaddingPerSideLaterDeclarationsReplaceEarlierOnes) {
    // The em value replaces the 5pt of the shorthand but cannot be stored in a frame, so the left
    // side falls back to the default 30 and not to 100. Its bit 0x10 stays clear while the other
    // three sides are set.
    const DecodedFrame mixed = frameOf(importOne("td { padding: 5pt; padding-left: 1em }"));
    EXPECT_EQ(mixed.padding, (std::array<std::uint16_t, 4>{30, 100, 100, 100}));
    EXPECT_EQ(mixed.frameMask, 0x20u | 0x40u | 0x80u);

    // Zero is a real padding and sets its bit, which replaces the default 30. A negative one is
    // dropped, leaving the right side at 30 without a bit.
    const DecodedFrame zero = frameOf(importOne("td { padding-left: 0pt; padding-right: -5pt }"));
    EXPECT_EQ(zero.padding, (std::array<std::uint16_t, 4>{0, 0, 30, 0}));
    EXPECT_EQ(zero.frameMask, 0x10u);

    const DecodedFrame later = frameOf(importOne("td { padding-top: 1pt } td { padding-top: 2pt }"));
    EXPECT_EQ(later.padding[1], 40);
    EXPECT_EQ(later.frameMask, 0x20u);
}

// In a style with a frame the text indent gives no record of type 12, and the float record comes
// out twice with the same content. The left margin goes both into a record and into the fixed
// part, as 20 for 1pt.
TEST(Frame, NoTextIndentRecordAndFloatTwice) {
    const DecodedRecord record = importOne("td { display: table; text-indent: 1em; float: left; margin-left: 1pt }");
    EXPECT_EQ(attrs(record),
              (std::vector<Attr>{{100, 1, 11, 0}, {20, 4, 4, 3, 20}, {16, 19, 34, 0}, {16, 19, 34, 0}}));
    EXPECT_EQ(record.i16(R::kLeftIndent), 20);
    EXPECT_EQ(record.paraMask() & 0x8, 0u);
}

// Each expected record lists its size, type, code and value type, then the value if it has one. An
// empty list means that the declaration must leave no record.
struct PlacementCase {
    const char* declarations;
    std::vector<Attr> records;
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, Records) {
    const PlacementCase& c = GetParam();
    // The colour keeps the style from being empty when the tested declaration is dropped. It adds
    // no attribute record itself, and without display or a box property there is no display record
    // either, so the list holds placement records only.
    const DecodedRecord record = importOne(std::string("p { color: red; ") + c.declarations + " }");
    EXPECT_EQ(attrs(record), c.records) << c.declarations;
}

// The code tells the unit: 5 is percent, 1 is em in hundredths, 4 is a length in twentieths of a
// point. Fractions are cut off, so 2cm, about 1133.86, gives 1133. Widths that are too large stop
// at 2147483647, negative ones give no record, and zero does give one. Offsets come out as top,
// right, bottom, left whatever their order in the source.
INSTANTIATE_TEST_SUITE_P(
    Measures, PlacementTest,
    testing::Values(PlacementCase{"width: 50%", {{20, 9, 5, 3, 50}}}, PlacementCase{"width: 2em", {{20, 9, 1, 3, 200}}},
                    PlacementCase{"width: 1in", {{20, 9, 4, 3, 1440}}}, PlacementCase{"width: -10pt", {}},
                    PlacementCase{"width: 0pt", {{20, 9, 4, 3, 0}}}, PlacementCase{"height: auto", {}},
                    PlacementCase{"height: 10pt", {{20, 18, 4, 3, 200}}},
                    PlacementCase{"top: 1in", {{20, 14, 4, 3, 1440}}},
                    PlacementCase{"left: 2cm", {{20, 15, 4, 3, 1133}}},
                    PlacementCase{"left: 1pt; bottom: 2pt; right: 3pt; top: 4pt",
                                  {{20, 14, 4, 3, 80}, {20, 16, 4, 3, 60}, {20, 17, 4, 3, 40}, {20, 15, 4, 3, 20}}},
                    PlacementCase{"width: 99999999999pt", {{20, 9, 4, 3, 2147483647}}},
                    PlacementCase{"width: -99999999999pt", {}}));

// These records are 16 bytes with the keyword in the code and no value. Left and right have the
// same codes, 34 and 33, for float and for page breaks. Float none writes nothing, whereas
// position static and page-break auto do write a record. The break before is written ahead of the
// break after, even when declared second.
INSTANTIATE_TEST_SUITE_P(
    Codes, PlacementTest,
    testing::Values(PlacementCase{"position: static", {{16, 13, 28, 0}}},
                    PlacementCase{"position: relative", {{16, 13, 29, 0}}},
                    PlacementCase{"position: absolute", {{16, 13, 30, 0}}},
                    PlacementCase{"position: fixed", {{16, 13, 31, 0}}}, PlacementCase{"position: FIXED", {}},
                    PlacementCase{"float: left", {{16, 19, 34, 0}}}, PlacementCase{"float: right", {{16, 19, 33, 0}}},
                    PlacementCase{"float: none", {}},
                    PlacementCase{"page-break-before: left", {{16, 21, 34, 0}}},
                    PlacementCase{"page-break-before: right", {{16, 21, 33, 0}}},
                    PlacementCase{"page-break-before: auto", {{16, 21, 37, 0}}},
                    PlacementCase{"page-break-after: always", {{16, 20, 35, 0}}},
                    PlacementCase{"page-break-after: avoid; page-break-before: avoid",
                                  {{16, 21, 36, 0}, {16, 20, 36, 0}}},
                    PlacementCase{"direction: rtl", {{16, 25, 38, 0}}},
                    PlacementCase{"direction: ltr", {{16, 25, 39, 0}}},
                    // Only ltr and rtl are stored for direction, and their
                    // keywords match in exact letter case.
                    PlacementCase{"direction: inherit", {}}, PlacementCase{"direction: RTL", {}}));

// The stacking order is a signed number with auto stored as 0, and it stops at the largest 32-bit
// value. Opacity is a single byte, hence size 17: it is limited to 0 through 1, scaled by 255 and
// rounded, so 0.5 gives 127.5 and then 128. A lone dot reads as zero.
INSTANTIATE_TEST_SUITE_P(
    Extras, PlacementTest,
    testing::Values(PlacementCase{"z-index: auto", {{20, 22, 0, 3, 0}}},
                    PlacementCase{"z-index: -2", {{20, 22, 0, 3, -2}}},
                    PlacementCase{"z-index: 99999999999", {{20, 22, 0, 3, 2147483647}}},
                    PlacementCase{"opacity: 0.3", {{17, 23, 0, 17, 77}}},
                    PlacementCase{"opacity: 0.5", {{17, 23, 0, 17, 128}}},
                    PlacementCase{"opacity: -1", {{17, 23, 0, 17, 0}}},
                    PlacementCase{"opacity: 1", {{17, 23, 0, 17, 255}}},
                    PlacementCase{"opacity: 5", {{17, 23, 0, 17, 255}}},
                    PlacementCase{"opacity: .", {{17, 23, 0, 17, 0}}}));

// Every record type once, in the order the writers produce them.
constexpr const char* kEveryRecord =
    "text-indent: 1em; margin: 1pt; width: 10pt; height: 10pt; position: relative; top: 1pt; right: 1pt; "
    "bottom: 1pt; left: 1pt; float: left; white-space: pre; font-size: 1.5em; "
    "background-color: rgba(1,2,3,0.5); page-break-before: always; page-break-after: avoid; z-index: 2; "
    "opacity: 0.5; direction: rtl";

// The one margin declaration yields the four types 4 to 7; the other declarations yield one record
// each, after the display record of type 1.
TEST(RecordOrder, WithoutAFrame) {
    const DecodedRecord record = importOne(std::string("p { display: block; ") + kEveryRecord + " }");
    EXPECT_EQ(record.attributeTypes(),
              (std::vector<std::uint32_t>{1, 12, 4, 5, 6, 7, 9, 18, 13, 14, 16, 17, 15, 19, 8, 2, 24, 21, 20, 22,
                                          23, 25}));
}

// Both lists have 22 entries, because the missing text indent (12) is made up for by the second
// float (19). Comparing the number of records would not tell the two orders apart.
TEST(RecordOrder, WithAFrame) {
    const DecodedRecord record = importOne(std::string("td { display: table-cell; ") + kEveryRecord + " }");
    EXPECT_EQ(record.attributeTypes(),
              (std::vector<std::uint32_t>{1, 4, 5, 6, 7, 9, 18, 13, 14, 16, 17, 15, 19, 19, 8, 2, 24, 21, 20, 22,
                                          23, 25}));
    EXPECT_EQ(record.attributes.front().size, 100u);
}

}  // namespace
}  // namespace cssfilter::test_support
