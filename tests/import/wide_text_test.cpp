// The importer's name conversion: every unit of the text and one zero unit,
// stopping at a zero byte as a conversion of a terminated text does, and the
// little-endian bytes that host records hold.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "import/wide_text.h"

namespace cssfilter {
namespace {

using namespace std::string_view_literals;

WideUnits unitsOf(std::initializer_list<unsigned> units) {
    WideUnits wide;
    for (unsigned unit : units) wide.push_back(static_cast<WCHAR>(unit));
    return wide;
}

// Host records hold the units low byte first, whatever the machine's order;
// the buffer keeps its capacity and is cut to the new length.
TEST(ImportNameConversion, UnitsBecomeLittleEndianBytes) {
    EXPECT_EQ(littleEndianBytes(unitsOf({'p', 0})), (std::vector<std::uint8_t>{'p', 0, 0, 0}));
    EXPECT_EQ(littleEndianBytes(unitsOf({0x20AC, 0x00E9, 0xFFFF, 0x0100, 0})),
              (std::vector<std::uint8_t>{0xAC, 0x20, 0xE9, 0x00, 0xFF, 0xFF, 0x00, 0x01, 0, 0}));
    EXPECT_TRUE(littleEndianBytes(WideUnits()).empty());
    std::vector<std::uint8_t> reused(100, 0xEE);
    littleEndianBytes(unitsOf({'a', 'b', 0}), reused);
    EXPECT_EQ(reused, (std::vector<std::uint8_t>{'a', 0, 'b', 0, 0, 0}));
    littleEndianBytes(WideUnits(), reused);
    EXPECT_TRUE(reused.empty());
    // The view gives the same bytes, whether or not it had to copy them.
    for (const WideUnits& units : {unitsOf({0x20AC, 'x', 0xFFFF, 0}), unitsOf({'p', 0}), WideUnits()}) {
        std::vector<std::uint8_t> scratch;
        const ConstBytes view = littleEndianView(units, scratch);
        EXPECT_EQ(std::vector<std::uint8_t>(view.begin(), view.end()), littleEndianBytes(units));
    }
}

TEST(ImportNameConversion, GivesTheUnitsAndOneZeroUnit) {
    EXPECT_EQ(toWide("p"), unitsOf({'p', 0}));
    EXPECT_EQ(toWide(""), unitsOf({0}));
    EXPECT_EQ(toWide("caf\xE9"), unitsOf({'c', 'a', 'f', 0xE9, 0}));
    EXPECT_EQ(toWide("\x80.x"), unitsOf({0x20AC, '.', 'x', 0}));  // the euro sign of Windows-1252
    EXPECT_EQ(toWide("ab\0cd"sv), unitsOf({'a', 'b', 0}));
    const std::string longName(40000, 'n');
    EXPECT_EQ(toWide(longName).size(), 40001u);
}

}  // namespace
}  // namespace cssfilter
