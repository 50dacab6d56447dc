// Little-endian helpers: unaligned reads and writes, and spans that refuse
// what runs past their end.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "base/invariant.h"
#include "base/little_endian.h"

namespace {

using namespace cssfilter;

TEST(LittleEndian, UnalignedReadsAndWrites) {
    std::array<std::uint8_t, 8> bytes{};
    writeU16(bytes, 1, 0xBEEF);
    writeU32(bytes, 3, 0x01020304);
    EXPECT_EQ(bytes[1], 0xEF);
    EXPECT_EQ(bytes[2], 0xBE);
    EXPECT_EQ(bytes[3], 0x04);
    EXPECT_EQ(readU16(bytes, 1), 0xBEEF);
    EXPECT_EQ(readU32(bytes, 3), 0x01020304u);
    writeI16(bytes, 0, -2);
    EXPECT_EQ(readI16(bytes, 0), -2);
    EXPECT_EQ(readU16(bytes, 0), 0xFFFE);
}

TEST(LittleEndian, OutOfSpanIsRefused) {
    std::array<std::uint8_t, 4> bytes{};
    EXPECT_FALSE(tryReadLE<std::uint32_t>(bytes, 1).has_value());
    EXPECT_FALSE(tryReadLE<std::uint16_t>(bytes, std::numeric_limits<std::size_t>::max()).has_value());
    EXPECT_TRUE(tryReadLE<std::uint32_t>(bytes, 0).has_value());
    // Past the end of a span is a fault of the caller, not bad input.
    EXPECT_THROW(readU16(bytes, 3), InvariantBroken);
    EXPECT_THROW(writeU32(bytes, 1, 0), InvariantBroken);
    EXPECT_TRUE(fitsIn(4, 4, 0));
    EXPECT_FALSE(fitsIn(4, 5, 0));
    EXPECT_FALSE(fitsIn(4, 2, std::numeric_limits<std::size_t>::max()));
}

}  // namespace
