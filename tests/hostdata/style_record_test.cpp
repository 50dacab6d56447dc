// The style record model: every field lands at its offset with its width,
// reserved bytes stay zero, the reader gives back what the writer wrote,
// and a short record is refused.
#include "hostdata/style_record.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/filter_error.h"
#include "support/style_record_samples.h"

namespace cssfilter {
namespace {

using Fixed = std::array<std::uint8_t, StyleRecord::kFixedBytes>;


// Starts from zeroed bytes and lets the writer fill them, so tests can compare or patch a complete
// fixed part.
Fixed bytesOf(const StyleRecordFields& fields) {
    Fixed bytes{};
    writeStyleRecordFields(fields, bytes);
    return bytes;
}

// Agreement alone doesn't prove the layout, since writer and reader could share a wrong offset;
// the next test pins the actual bytes.
TEST(StyleRecordFields, WriterAndReaderAgree) {
    const StyleRecordFields fields = test_support::everyFieldSet();
    EXPECT_EQ(readStyleRecordFields(bytesOf(fields)), fields);
}

// Offsets and values as the host reads them, little-endian, several at odd
// offsets.
TEST(StyleRecordFields, FieldsLieWhereTheHostReadsThem) {
    const Fixed bytes = bytesOf(test_support::everyFieldSet());
    struct Expected {
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // Each entry gives a starting offset and the bytes from there, and may span neighbouring
    // fields. The last one, for example, covers 246 to 255: nameBytes 4 in two bytes, then
    // charMask 0x1BF and paraMask 0x3FFBFF in four bytes each. Signed values are in two's
    // complement, so -240 is 0xFF10 and appears as 10 FF.
    const Expected expected[] = {
        {0, {0x04, 0x03, 0x02, 0x01}},  // recordSize
        {4, {0x02, 0x00}},              // kind
        {8, {0xFD, 0xFF}},              // parentIndex -3
        {10, {0x10, 0xFF}},             // fontSize -240
        {18, {0xBC, 0x02}},             // fontWeight 700
        {20, {1, 1, 1}},                // italic, underline, strikeOut
        {28, {'A', 'r', 'i', 'a', 'l', 0}},
        {76, {'A', 0, 'r', 0, 'i', 0, 0xE9, 0, 'l', 0, 0, 0}},
        {142, {0x33, 0x22, 0x11, 0x00, 0x66, 0x55, 0x44, 0x00}},  // textColor, backColor
        {150, {0x21, 0x80}},                                      // paraFlags
        {162, {0x1B, 0x81}},                                      // lineSpacing
        {212, {3, 0, 1, 0, 32, 0x17, 0x17, 1, 0, 0x21, 0x21, 32, 0, 0, 0xFF, 0xFF}},  // the list run
        {232, {0x22, 0x20}},                                                          // bulletChar
        {236, {0x99, 0x88, 0x77, 0x00, 0x00, 0x00, 0x00, 0x50}},  // borderColor, paraBackColor
        {246, {4, 0, 0xBF, 0x01, 0, 0, 0xFF, 0xFB, 0x3F, 0}},     // nameBytes, charMask, paraMask
    };
    for (const Expected& e : expected) {
        for (std::size_t i = 0; i < e.bytes.size(); ++i) {
            // The message gives the offset in the record, not the index in the entry, so a failure
            // points straight to the field.
            EXPECT_EQ(bytes[e.offset + i], e.bytes[i]) << "byte " << e.offset + i;
        }
    }
}

TEST(StyleRecordFields, ReservedBytesStayZero) {
    Fixed bytes{};
    // With a zeroed buffer this test would pass even if the writer skipped the reserved bytes.
    bytes.fill(0xAA);
    writeStyleRecordFields(test_support::everyFieldSet(), bytes);
    // Pairs of offset and byte count. The last range, 256 + 18, ends at 274, the size of the fixed
    // part. A new field placed in one of these gaps has to be taken out of the list.
    constexpr std::pair<std::size_t, std::size_t> kReserved[] = {
        {6, 2}, {12, 6}, {23, 5}, {60, 16}, {140, 2}, {170, 42}, {225, 1}, {228, 4}, {234, 2}, {244, 2}, {256, 18}};
    for (const auto& [offset, count] : kReserved) {
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(bytes[offset + i], 0) << "byte " << offset + i;
    }
}

TEST(StyleRecordFields, FullFaceNamesHaveNoTerminator) {
    StyleRecordFields fields;
    // Both names are longer than their 32 units, so the writer must cut them. The narrow one then
    // fills bytes 28 to 59 and the wide one 76 to 139, leaving no room for a zero; the reader has
    // to stop at the field's width.
    fields.faceName = std::string(40, 'F');
    fields.faceNameW = std::u16string(40, u'W');
    const Fixed bytes = bytesOf(fields);
    EXPECT_EQ(bytes[28 + 31], 'F');
    EXPECT_EQ(bytes[60], 0);  // the reserved byte after it
    // Unit 31 of the wide name starts at 2 * 31 = 62 bytes into the field.
    EXPECT_EQ(bytes[76 + 62], 'W');
    const StyleRecordFields read = readStyleRecordFields(bytes);
    EXPECT_EQ(read.faceName, std::string(32, 'F'));
    EXPECT_EQ(read.faceNameW, std::u16string(32, u'W'));
}

TEST(StyleRecordFields, FaceNamesEndAtTheirFirstZero) {
    Fixed bytes{};
    bytes[28] = 'A';
    bytes[30] = 'B';  // after the zero: carries nothing
    // Wide units take two bytes: 76 holds C, the untouched zero unit at 78 ends the name, and the
    // D at 80 is ignored.
    bytes[76] = 'C';
    bytes[80] = 'D';
    const StyleRecordFields read = readStyleRecordFields(bytes);
    EXPECT_EQ(read.faceName, "A");
    EXPECT_EQ(read.faceNameW, u"C");
}

TEST(StyleRecordFields, ShortRecordIsBadInput) {
    // One byte less than the fixed part is the longest input that must still be refused.
    const std::vector<std::uint8_t> bytes(StyleRecord::kFixedBytes - 1, 0);
    try {
        readStyleRecordFields(bytes);
        FAIL() << "read a record of 273 bytes";
    } catch (FilterError error) {
        EXPECT_EQ(error, FilterError::BadInput);
    }
}

TEST(StyleRecordFields, ImportDefaults) {
    const StyleRecordFields defaults = importDefaults();
    // Starts from the plain field defaults, so the comparison also proves that import changes
    // nothing beyond the four fields set below.
    StyleRecordFields expected;
    expected.textColor = 0x40000000;
    expected.backColor = 0x50000000;
    expected.borderFlags = 0x200;
    expected.paraBackColor = 0x50000000;
    EXPECT_EQ(defaults, expected);
}

TEST(StyleRecordLayout, FieldBitsReadAndWriteInPlace) {
    Fixed bytes = bytesOf(test_support::everyFieldSet());
    // Field bits come back as an unsigned pattern of the field's own width: -240 in 16 bits reads
    // as 0xFF10, without sign extension to 32 bits.
    EXPECT_EQ(readFieldBits(bytes, fieldLayout("fontSize")), 0xFF10u);
    EXPECT_EQ(readFieldBits(bytes, fieldLayout("listField216")), 32u);
    EXPECT_EQ(readFieldBits(bytes, fieldLayout("borderColor")), 0x00778899u);
    // This two-byte field starts at the odd offset 217, right after the single byte at 216, so a
    // write that is too wide or aligned down would damage its neighbour.
    writeFieldBits(bytes, fieldLayout("listField217"), 0xABCD);
    EXPECT_EQ(readStyleRecordFields(bytes).listField217, 0xABCD);
    EXPECT_EQ(readStyleRecordFields(bytes).listField216, 32);  // its neighbour untouched
}

TEST(StyleRecordLayout, MaskBitsMarkTheirFields) {
    // The character mask comes first and the paragraph mask second. The same bit 0x2 in the wrong
    // mask must not mark fontSize.
    EXPECT_TRUE(isMarked(fieldLayout("fontSize"), 0x2, 0));
    EXPECT_FALSE(isMarked(fieldLayout("fontSize"), 0, 0x2));
    EXPECT_TRUE(isMarked(fieldLayout("paraFlags"), 0, 0x1));
    // Either of two paragraph mask bits is enough to mark paraFlags, so both are tried on their
    // own.
    EXPECT_TRUE(isMarked(fieldLayout("paraFlags"), 0, 0x100000));
    EXPECT_FALSE(isMarked(fieldLayout("paraFlags"), 0, 0x2));
    EXPECT_TRUE(isMarked(fieldLayout("faceNameW"), 0x1, 0));
    // Some fields count as marked even with both masks zero; code that goes by the masks can't
    // take zero masks to mean that no field applies.
    EXPECT_TRUE(isMarked(fieldLayout("paraBackColor"), 0, 0));
    EXPECT_TRUE(isMarked(fieldLayout("recordSize"), 0, 0));
}

}  // namespace
}  // namespace cssfilter
