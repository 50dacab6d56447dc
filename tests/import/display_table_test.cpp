// What display makes of a style: its kind, its display attribute record
// (with or without a frame) and whether the attribute writers run, which
// shows in the text colour and the list start default.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hostdata/style_record.h"
#include "import_runner.h"

namespace cssfilter::test_support {
namespace {

namespace R = StyleRecord;

struct DisplayCase {
    const char* declarations;
    std::uint16_t kind;
    std::optional<std::uint32_t> code;  // of the display record, when there is one
    bool frame;
    bool converted;
};

class DisplayTableTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTableTest, KindDisplayRecordAndConversion) {
    const DisplayCase& c = GetParam();
    const DecodedRecord record = importOne(std::string("x { ") + c.declarations + "; color: red }");
    EXPECT_EQ(record.kind(), c.kind);
    if (c.code) {
        ASSERT_FALSE(record.attributes.empty()) << describeRecord(record);
        const DecodedAttribute& display = record.attributes.front();
        EXPECT_EQ(display.type, 1u);
        EXPECT_EQ(display.code, *c.code);
        EXPECT_EQ(display.valueType, 0u);
        EXPECT_EQ(display.size, c.frame ? 100u : 16u);
        EXPECT_EQ(display.frame.has_value(), c.frame);
    } else {
        EXPECT_TRUE(record.attributesOfType(1).empty()) << describeRecord(record);
    }
    if (c.converted) {
        EXPECT_EQ(record.u32(R::kTextColor), 0x0000FFu);
        EXPECT_EQ(record.u16(R::kListStart), 1);
        EXPECT_EQ(record.charMask(), 0x80u);
    } else {
        // Nothing but the defaults of a new record, and the display record.
        EXPECT_EQ(record.u32(R::kTextColor), 0x40000000u);
        EXPECT_EQ(record.u16(R::kListStart), 0);
        EXPECT_EQ(record.charMask(), 0u);
        EXPECT_EQ(record.paraMask(), 0u);
        EXPECT_EQ(record.attributes.size(), c.code ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DisplayTableTest,
    testing::Values(DisplayCase{"display: inline", 2, 6, false, true}, DisplayCase{"display: block", 1, 7, false, true},
                    DisplayCase{"display: list-item", 1, 23, false, true},
                    DisplayCase{"display: table", 1, 11, true, true},
                    DisplayCase{"display: inline-table", 1, 12, true, true},
                    DisplayCase{"display: table-row", 1, 16, true, true},
                    DisplayCase{"display: table-cell", 1, 19, true, true},
                    DisplayCase{"display: run-in", 0, 8, false, false},
                    DisplayCase{"display: table-row-group", 0, 13, false, false},
                    DisplayCase{"display: table-header-group", 0, 14, false, false},
                    DisplayCase{"display: table-footer-group", 0, 15, false, false},
                    DisplayCase{"display: table-column-group", 0, 17, false, false},
                    DisplayCase{"display: table-column", 0, 18, false, false},
                    DisplayCase{"display: table-caption", 0, 20, false, false},
                    DisplayCase{"display: none", 0, 21, false, false}));

// Values the reader does not store, or stores in a letter case that is no
// keyword, leave the style without a display value: a paragraph style.
INSTANTIATE_TEST_SUITE_P(
    NoKeyword, DisplayTableTest,
    testing::Values(DisplayCase{"display: compact", 1, std::nullopt, false, true},
                    DisplayCase{"display: marker", 1, std::nullopt, false, true},
                    DisplayCase{"display: inherit", 1, std::nullopt, false, true},
                    DisplayCase{"display: BLOCK", 1, std::nullopt, false, true},
                    DisplayCase{"text-align: left", 1, std::nullopt, false, true}));

// Any of the box properties gives a style without display a table-cell frame.
INSTANTIATE_TEST_SUITE_P(
    BoxProperties, DisplayTableTest,
    testing::Values(DisplayCase{"border-left-width: 1pt", 1, 19, true, true},
                    DisplayCase{"border-top-style: solid", 1, 19, true, true},
                    DisplayCase{"border-bottom-color: blue", 1, 19, true, true},
                    DisplayCase{"padding-right: 2pt", 1, 19, true, true},
                    DisplayCase{"vertical-align: baseline", 1, 19, true, true},
                    DisplayCase{"display: BLOCK; padding-top: 1em", 1, 19, true, true},
                    DisplayCase{"display: block; padding-top: 1em", 1, 7, false, true}));

TEST(DisplayTable, DisplayNoneHoldsOnlyItsDisplayRecord) {
    const DecodedRecord record = importOne("p { display: none }");
    EXPECT_EQ(record.kind(), 0);
    EXPECT_EQ(attrs(record), (std::vector<Attr>{{16, 1, 21, 0}}));
    EXPECT_EQ(record.recordSize, 274u + 4 + 16);

    // The fixed part is what a new record starts with, and nothing more.
    Bytes fixed(274, 0);
    auto put = [&fixed](std::size_t at, std::uint32_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) fixed[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(R::kRecordSize, 274 + 4 + 16, 4);
    put(R::kTextColor, 0x40000000, 4);
    put(R::kBackColor, 0x50000000, 4);
    put(R::kBorderFlags, 0x200, 2);
    put(R::kParaBackColor, 0x50000000, 4);
    put(R::kNameBytes, 4, 2);
    EXPECT_EQ(Bytes(record.bytes.begin(), record.bytes.begin() + 274), fixed);
}

TEST(DisplayTable, InlineStyleStillGetsParagraphFields) {
    const DecodedRecord record = importOne("span { display: inline; color: red }");
    EXPECT_EQ(record.kind(), 2);
    EXPECT_EQ(record.u16(R::kParaFlags), 0x20);
    EXPECT_EQ(record.paraMask(), 0x100000u | 0x1000u);
}

TEST(DisplayTable, StyleWithoutDeclarationsKeepsKindZero) {
    // Nothing survives parsing: the record has only its fixed part and name.
    for (const char* css : {"p { /* x */ }", "p { colour: red }", "p { margin-left: 0 }", "p { display: inherit }"}) {
        const DecodedRecord record = importOne(css);
        EXPECT_EQ(record.kind(), 0) << css;
        EXPECT_EQ(record.recordSize, 278u) << css;
        EXPECT_EQ(record.u16(R::kListStart), 0) << css;
        EXPECT_EQ(record.paraMask(), 0u) << css;
        EXPECT_EQ(record.u16(R::kBorderFlags), 0x200) << css;
    }
}

}  // namespace
}  // namespace cssfilter::test_support
