// Attribute records and the frame: heads, values and the 84 frame bytes as
// the host reads them.
#include "hostdata/attribute_record.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/filter_error.h"
#include "hostdata/frame_record.h"

namespace cssfilter {
namespace {

namespace Attr = AttributeRecord;

TEST(AttributeRecord, IntValueFollowsTheHead) {
    std::array<std::uint8_t, 20> bytes{};
    // The head is four little-endian 32-bit fields, 16 bytes in all, so the size of 20 is the head
    // plus a four-byte value.
    writeAttributeRecord({20, Attr::MarginLeft, Attr::UnitTwips, Attr::ValueInt32, -720}, bytes);
    // -720 is 0xFFFFFD30 in two's complement, stored low byte first as 30 FD FF FF. The whole
    // array is compared, so a shifted or narrowed field shows up.
    const std::array<std::uint8_t, 20> expected = {20, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 0x30, 0xFD, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(readAttributeRecord(bytes, 0), (AttributeFields{20, 4, 4, 3, -720}));
}

TEST(AttributeRecord, ByteValueAndNoValue) {
    // 17 is the 16-byte head plus one value byte, with no padding to a multiple of four.
    std::array<std::uint8_t, 17> bytes{};
    writeAttributeRecord({17, Attr::Opacity, 0, Attr::ValueUInt8, 128}, bytes);
    EXPECT_EQ(bytes[16], 128);
    EXPECT_EQ(readAttributeRecord(bytes, 0)->attrValue, 128);
    EXPECT_EQ(Attr::valueBytes(Attr::ValueUInt8), 1u);
    EXPECT_EQ(Attr::valueBytes(Attr::ValueInt32), 4u);
    EXPECT_EQ(Attr::valueBytes(Attr::ValueNone), 0u);
    // An unknown value type counts as having no value bytes, just like ValueNone.
    EXPECT_EQ(Attr::valueBytes(99), 0u);
}

TEST(AttributeRecord, HeadPastTheEndIsNone) {
    const std::vector<std::uint8_t> bytes(15, 0);
    EXPECT_FALSE(readAttributeRecord(bytes, 0));
    const std::vector<std::uint8_t> twenty(20, 0);
    // A head at 5 would need 5 + 16 = 21 bytes of the 20; at 4 it ends exactly at 20 and is read.
    EXPECT_FALSE(readAttributeRecord(twenty, 5));
    EXPECT_TRUE(readAttributeRecord(twenty, 4));
}

TEST(AttributeRecord, ValuePastTheEndReadsAsZero) {
    // The head fits exactly, but its type announces four value bytes from 16 on, where nothing is
    // left. The record still comes back, with value 0, unlike a cut head, which gives none.
    std::vector<std::uint8_t> bytes(16, 0);
    bytes[12] = Attr::ValueInt32;
    EXPECT_EQ(readAttributeRecord(bytes, 0)->attrValue, 0);
}

TEST(FrameRecord, FieldsLieWhereTheHostReadsThem) {
    FrameFields frame;
    frame.borderWidths = {1, 2, 3, 4};
    frame.padding = {30, 0, 30, 0};
    frame.frameBackColor = 0x00AABBCC;
    frame.verticalAlign = 2;
    frame.borderColors = {0x11, 0x22, 0x33, 0x44};
    frame.frameMask = 0x3FFF;
    std::array<std::uint8_t, FrameRecord::kBytes> bytes{};
    // Filling with a nonzero pattern first shows whether the writer clears the reserved bytes
    // itself instead of relying on a zeroed buffer.
    bytes.fill(0xEE);
    writeFrameRecord(frame, bytes);
    EXPECT_EQ(bytes[0], 1);
    // Border widths take two bytes each, so the fourth starts at 3 * 2 = 6; the third padding is
    // at 8 + 2 * 2 = 12 in the same way.
    EXPECT_EQ(bytes[6], 4);
    EXPECT_EQ(bytes[8], 30);
    EXPECT_EQ(bytes[12], 30);
    EXPECT_EQ(bytes[16], 0xCC);
    EXPECT_EQ(bytes[20], 2);
    for (std::size_t reserved = 21; reserved < 32; ++reserved) EXPECT_EQ(bytes[reserved], 0);
    EXPECT_EQ(bytes[32], 0x11);
    EXPECT_EQ(bytes[44], 0x44);
    for (std::size_t reserved = 48; reserved < 80; ++reserved) EXPECT_EQ(bytes[reserved], 0);
    EXPECT_EQ(bytes[80], 0xFF);
    EXPECT_EQ(bytes[81], 0x3F);
    EXPECT_EQ(readFrameRecord(bytes, 0), frame);
}

TEST(FrameRecord, ImportDefaults) {
    const FrameFields defaults = frameImportDefaults();
    EXPECT_EQ(defaults.padding, (std::array<std::uint16_t, 4>{30, 0, 30, 0}));
    EXPECT_EQ(defaults.frameBackColor, 0x50000000u);
    EXPECT_EQ(defaults.frameMask, 0u);
}

TEST(FrameRecord, ShortFrameIsBadInput) {
    const std::vector<std::uint8_t> bytes(100, 0);
    // 16 + 84 = 100 ends exactly at the last byte; starting at 17 would need 101.
    EXPECT_NO_THROW(readFrameRecord(bytes, 16));
    EXPECT_THROW(readFrameRecord(bytes, 17), FilterError);
}

}  // namespace
}  // namespace cssfilter
