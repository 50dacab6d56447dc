// The C API from C++: records built through the C structures come back
// field by field through the layout table, host data is refused with a
// code, an offset and a message, and buffers and arguments are checked.
#include "cssfilter_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "records/c_api_records.h"
#include "records_fixtures.h"

namespace cssfilter::records_test {
namespace {

// Lets a unique_ptr release a C handle, so a failed assertion that leaves a test early does not
// leak it. The tests build records through the C calls or import a style sheet, turn them into
// bytes with written, and read them again with readRecords. Sizes and offsets are worked out from
// the parts of the format: a 12-byte header for an importer block or 66 bytes for a container, 274
// fixed bytes per style, then the name and the attributes.
struct FreeRecords {
    void operator()(CssfilterRecords* records) const { cssfilter_records_free(records); }
};
using RecordsHandle = std::unique_ptr<CssfilterRecords, FreeRecords>;

// Gives an empty handle when the data is refused, so callers assert on it before use; the reason
// is lost unless they pass error.
RecordsHandle readRecords(const Bytes& data, CssfilterRecordsError* error = nullptr) {
    CssfilterRecords* records = nullptr;
    cssfilter_records_read(data.data(), data.size(), &records, error);
    return RecordsHandle(records);
}

// Asks for the size first and then writes into a buffer of exactly that size, so a size reported
// too small would make the second call fail.
Bytes written(const CssfilterRecords* records, std::int32_t format) {
    std::uint64_t needed = 0;
    EXPECT_EQ(cssfilter_records_write(records, format, nullptr, 0, &needed, nullptr), CSSFILTER_RECORDS_OK);
    Bytes bytes(needed);
    EXPECT_EQ(cssfilter_records_write(records, format, bytes.data(), bytes.size(), &needed, nullptr),
              CSSFILTER_RECORDS_OK);
    return bytes;
}

// Every integer field a value of its own, set through the layout table's
// names, and both face names.
CssfilterStyleFields everyCField() {
    // Starts from zeroed members, then toC copies in the fixture's values.
    CssfilterStyleFields fields{};
    cssfilter::records::toC(everyFieldSet(), fields);
    return fields;
}

TEST(RecordsCApi, EveryFieldComesBackThroughTheLayoutTable) {
    const RecordsHandle built(cssfilter_records_create());
    ASSERT_TRUE(built);
    const CssfilterStyleFields fields = everyCField();
    const std::u16string name = u"Heading 1";
    // Any value but 0 would do: it shows that the call really stored the index.
    std::uint32_t index = 99;
    // char16_t and uint16_t have the same width, so the cast only changes the pointer's type. The
    // length leaves out the closing zero.
    ASSERT_EQ(cssfilter_records_add_style(built.get(), &fields, reinterpret_cast<const std::uint16_t*>(name.data()),
                                          static_cast<std::uint32_t>(name.size()), &index),
              CSSFILTER_RECORDS_OK);
    EXPECT_EQ(index, 0u);
    CssfilterAttribute frame{};
    frame.attrType = CSSFILTER_ATTR_DISPLAY;
    frame.attrCode = 19;
    frame.hasFrame = 1;
    frame.frame.borderWidths[3] = 15;
    frame.frame.frameMask = 0x8;
    ASSERT_EQ(cssfilter_records_add_attribute(built.get(), 0, &frame), CSSFILTER_RECORDS_OK);
    // Has no frame and a one-byte value, so its record is 16 + 1 = 17 bytes, against 100 for the
    // frame above.
    CssfilterAttribute opacity{};
    opacity.attrType = CSSFILTER_ATTR_OPACITY;
    opacity.valueType = CSSFILTER_VALUE_UINT8;
    opacity.attrValue = 200;
    ASSERT_EQ(cssfilter_records_add_attribute(built.get(), 0, &opacity), CSSFILTER_RECORDS_OK);

    // The written bytes are a temporary that is gone after this statement, so the records read
    // from them must not depend on that buffer.
    const RecordsHandle read = readRecords(written(built.get(), CSSFILTER_RECORDS_EXPORT_CONTAINER));
    ASSERT_TRUE(read);
    EXPECT_EQ(cssfilter_records_source(read.get()), CSSFILTER_RECORDS_EXPORT_CONTAINER);
    ASSERT_EQ(cssfilter_records_count(read.get()), 1u);
    CssfilterStyle style{};
    ASSERT_EQ(cssfilter_records_style(read.get(), 0, &style), CSSFILTER_RECORDS_OK);
    EXPECT_EQ(style.offset, 66u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(style.name), style.nameUnits), name);
    EXPECT_EQ(style.name[style.nameUnits], 0);

    // Going through the layout table means that a field added to it is compared without a change
    // here.
    for (std::uint32_t i = 0; i < cssfilter_records_field_count(); ++i) {
        CssfilterFieldLayout layout{};
        ASSERT_EQ(cssfilter_records_field_layout(i, &layout), CSSFILTER_RECORDS_OK);
        std::int64_t before = 0;
        std::int64_t after = 0;
        const CssfilterRecordsResult result = cssfilter_records_field_value(&fields, i, &before);
        // Wider fields hold text, not one integer, so field_value must refuse them. The face names
        // are compared as strings after the loop.
        if (layout.width > 4) {
            EXPECT_EQ(result, CSSFILTER_RECORDS_INVALID_ARGUMENT) << layout.name;
            continue;
        }
        ASSERT_EQ(result, CSSFILTER_RECORDS_OK) << layout.name;
        ASSERT_EQ(cssfilter_records_field_value(&style.fields, i, &after), CSSFILTER_RECORDS_OK);
        const std::string fieldName = layout.name;
        if (fieldName == "recordSize" || fieldName == "nameBytes") continue;  // worked out when written
        EXPECT_EQ(before, after) << fieldName;
    }
    EXPECT_STREQ(style.fields.faceName, fields.faceName);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(style.fields.faceNameW)), u"Ari\u00E9l");
    // Nine units and the closing zero, two bytes each: 20.
    EXPECT_EQ(style.fields.nameBytes, 2 * (name.size() + 1));
    // 274 + 20 + 100 + 17 = 411: the fixed part, the name and both attributes.
    EXPECT_EQ(style.fields.recordSize, 274 + 2 * (name.size() + 1) + 100 + 17);

    ASSERT_EQ(style.attributeCount, 2u);
    CssfilterAttribute back{};
    ASSERT_EQ(cssfilter_records_attribute(read.get(), 0, 0, &back), CSSFILTER_RECORDS_OK);
    EXPECT_EQ(back.attrSize, 100u);
    EXPECT_EQ(back.hasFrame, 1u);
    EXPECT_EQ(back.frame.borderWidths[3], 15);
    EXPECT_EQ(back.frame.frameMask, 0x8u);
    // Counted from the start of the container: 66 + 274 + 20 = 360.
    EXPECT_EQ(back.offset, 66u + 274 + 20);
    ASSERT_EQ(cssfilter_records_attribute(read.get(), 0, 1, &back), CSSFILTER_RECORDS_OK);
    EXPECT_EQ(back.attrSize, 17u);
    EXPECT_EQ(back.attrValue, 200);
    // The same structure held the frame attribute a moment ago, so this also shows that the flag
    // is cleared, not left over.
    EXPECT_EQ(back.hasFrame, 0u);
}

TEST(RecordsCApi, TheLayoutTableIsTheRecordLayout) {
    // Asserted first, because the loop indexes the C++ table with the C count.
    ASSERT_EQ(cssfilter_records_field_count(), std::size(kStyleRecordLayout));
    for (std::uint32_t i = 0; i < cssfilter_records_field_count(); ++i) {
        CssfilterFieldLayout layout{};
        ASSERT_EQ(cssfilter_records_field_layout(i, &layout), CSSFILTER_RECORDS_OK);
        const FieldLayout& field = kStyleRecordLayout[i];
        EXPECT_EQ(layout.name, field.name);
        EXPECT_EQ(layout.offset, field.offset);
        EXPECT_EQ(layout.width, field.width);
        EXPECT_EQ(layout.maskBits, field.mask.bits);
    }
    CssfilterFieldLayout layout{};
    // The count itself is the first index past the end.
    EXPECT_EQ(cssfilter_records_field_layout(cssfilter_records_field_count(), &layout),
              CSSFILTER_RECORDS_INVALID_ARGUMENT);
}

TEST(RecordsCApi, MarksFieldsByTheirMaskBits) {
    CssfilterStyleFields fields{};
    cssfilter_records_default_fields(&fields);
    EXPECT_EQ(fields.textColor, CSSFILTER_NO_TEXT_COLOR);
    EXPECT_EQ(fields.borderFlags, 0x200);
    // With this one bit set, fontWeight is the only maskable field that may count as marked.
    fields.charMask = CSSFILTER_CHAR_MASK_WEIGHT;
    for (std::uint32_t i = 0; i < cssfilter_records_field_count(); ++i) {
        CssfilterFieldLayout layout{};
        cssfilter_records_field_layout(i, &layout);
        // Fields that belong to no mask word have no bit to test and are reported as marked
        // whatever the masks hold.
        const bool expected = layout.maskWord == CSSFILTER_MASK_NONE || std::string(layout.name) == "fontWeight";
        EXPECT_EQ(cssfilter_records_field_is_marked(&fields, i), expected ? 1 : 0) << layout.name;
    }
    // A bad index gives -1, which stays distinct from the 0 of an unmarked field.
    EXPECT_EQ(cssfilter_records_field_is_marked(&fields, 1000), -1);
}

// What WF_Import returns, read and written as a container, is what the
// wrapper makes of the block; read back, the same styles.
TEST(RecordsCApi, ImportedRecordsGoIntoTheContainerTheWrapperMakes) {
    const Bytes block = importedBlock("h1 { font-weight: bold; color: navy }\n"
                                      "td { border-left: 1pt solid red; padding: 2pt }\n"
                                      "ul.x { list-style: square; margin-left: 18pt }\n");
    ASSERT_FALSE(block.empty());
    const RecordsHandle records = readRecords(block);
    ASSERT_TRUE(records);
    EXPECT_EQ(cssfilter_records_source(records.get()), CSSFILTER_RECORDS_IMPORTER_BLOCK);
    ASSERT_EQ(cssfilter_records_count(records.get()), 3u);
    // Writing the records in the format they came from must restore the block byte for byte.
    EXPECT_EQ(written(records.get(), CSSFILTER_RECORDS_IMPORTER_BLOCK), block);

    std::uint64_t needed = 0;
    ASSERT_EQ(cssfilter_records_wrap_importer_block(block.data(), block.size(), nullptr, 0, &needed, nullptr),
              CSSFILTER_RECORDS_OK);
    // The container's 66 leading bytes take the place of the block's 12, and the records follow
    // unchanged: a block of 1012 bytes would need 1066.
    EXPECT_EQ(needed, 66 + block.size() - 12);
    Bytes wrapped(needed);
    ASSERT_EQ(cssfilter_records_wrap_importer_block(block.data(), block.size(), wrapped.data(), wrapped.size(),
                                                    &needed, nullptr),
              CSSFILTER_RECORDS_OK);
    // Two routes to the same bytes: wrapping the block directly, and reading it into records and
    // writing those.
    EXPECT_EQ(written(records.get(), CSSFILTER_RECORDS_EXPORT_CONTAINER), wrapped);

    char name[16] = {};
    ASSERT_EQ(cssfilter_records_name_utf8(records.get(), 2, name, sizeof name, &needed), CSSFILTER_RECORDS_OK);
    EXPECT_STREQ(name, "ul.x");
    EXPECT_EQ(needed, 5u);
    // Four bytes hold the letters of "ul.x" but not the closing zero, so the call is refused
    // instead of cutting the name.
    EXPECT_EQ(cssfilter_records_name_utf8(records.get(), 2, name, 4, &needed), CSSFILTER_RECORDS_BUFFER_TOO_SMALL);
}

TEST(RecordsCApi, RefusedDataGivesTheCodeTheOffsetAndTheMessage) {
    Bytes block = importedBlock("h1 { margin-top: 12pt }\n");
    ASSERT_FALSE(block.empty());
    Bytes lying = block;
    // The block header is 12 bytes, the fixed part 274 and the name "h1" with its zero 6, so the
    // attribute starts at byte 292. A size of 8 is below the 16 that each attribute needs.
    writeU32(lying, 12 + 274 + 6, 8);  // the margin record's attrSize
    CssfilterRecordsError error{};
    // Starts as a non-null pointer that is not used, so the null seen afterwards must come from
    // the refused read.
    CssfilterRecords* records = reinterpret_cast<CssfilterRecords*>(&error);  // overwritten with null
    EXPECT_EQ(cssfilter_records_read(lying.data(), lying.size(), &records, &error), CSSFILTER_RECORDS_BAD_SIZE);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(error.code, CSSFILTER_RECORDS_BAD_SIZE);
    EXPECT_EQ(error.offset, 12u + 274 + 6);
    EXPECT_STREQ(error.message, "byte 292: expected attrSize of at least 16, found 8");
    EXPECT_STREQ(cssfilter_records_result_name(error.code), "bad size");

    Bytes unterminated = block;
    // The letters h and 1 fill four bytes, and the zero after them becomes another letter. The
    // error gives the start of the name, byte 286, not the changed byte.
    writeU16(unterminated, 12 + 274 + 4, u'!');  // h1's zero unit
    EXPECT_EQ(cssfilter_records_read(unterminated.data(), unterminated.size(), &records, &error),
              CSSFILTER_RECORDS_UNTERMINATED_NAME);
    EXPECT_EQ(error.offset, 12u + 274);
    EXPECT_STREQ(error.message, "byte 286: expected a zero unit ending the name within nameBytes 6, found 3 units "
                                "without one");

    // One byte short of the block's 12-byte header.
    EXPECT_EQ(cssfilter_records_read(block.data(), 11, &records, &error), CSSFILTER_RECORDS_TRUNCATED);
    // The error structure is optional. This read succeeds into a plain pointer, so it has to be
    // freed by hand.
    EXPECT_EQ(cssfilter_records_read(block.data(), block.size(), &records, nullptr), CSSFILTER_RECORDS_OK);
    cssfilter_records_free(records);
}

TEST(RecordsCApi, ChecksBuffersAndArguments) {
    const RecordsHandle records(cssfilter_records_create());
    const CssfilterStyleFields fields = everyCField();
    // The zero in the middle makes a length of 3 invalid, as a name must not contain one; with
    // length 1 the same array is the valid name "a".
    const std::uint16_t name[] = {'a', 0, 'b'};
    EXPECT_EQ(cssfilter_records_add_style(records.get(), &fields, name, 3, nullptr), CSSFILTER_RECORDS_INVALID_ARGUMENT);
    EXPECT_EQ(cssfilter_records_add_style(records.get(), nullptr, name, 1, nullptr), CSSFILTER_RECORDS_INVALID_ARGUMENT);
    EXPECT_EQ(cssfilter_records_add_style(records.get(), &fields, nullptr, 1, nullptr),
              CSSFILTER_RECORDS_INVALID_ARGUMENT);
    // The first valid call. It creates style 0, which makes index 1 in the calls below the first
    // one out of range.
    EXPECT_EQ(cssfilter_records_add_style(records.get(), &fields, name, 1, nullptr), CSSFILTER_RECORDS_OK);
    CssfilterAttribute attribute{};
    EXPECT_EQ(cssfilter_records_add_attribute(records.get(), 1, &attribute), CSSFILTER_RECORDS_INVALID_ARGUMENT);
    EXPECT_EQ(cssfilter_records_set_fields(records.get(), 1, &fields), CSSFILTER_RECORDS_INVALID_ARGUMENT);
    CssfilterStyle style{};
    EXPECT_EQ(cssfilter_records_style(records.get(), 1, &style), CSSFILTER_RECORDS_INVALID_ARGUMENT);
    EXPECT_EQ(cssfilter_records_style(nullptr, 0, &style), CSSFILTER_RECORDS_INVALID_ARGUMENT);

    std::uint64_t needed = 0;
    CssfilterRecordsError error{};
    std::uint8_t small[10] = {};
    // The size is reported even when the buffer is too small, so a caller can allocate and try
    // again. Here it is 344, with 4 bytes for "a" and its zero.
    EXPECT_EQ(cssfilter_records_write(records.get(), CSSFILTER_RECORDS_EXPORT_CONTAINER, small, sizeof small, &needed,
                                      &error),
              CSSFILTER_RECORDS_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, 66u + 274 + 4);
    EXPECT_EQ(small[0], 0);  // nothing written
    EXPECT_EQ(cssfilter_records_write(records.get(), 7, nullptr, 0, &needed, &error), CSSFILTER_RECORDS_INVALID_ARGUMENT);
    // A null buffer is accepted only with capacity 0, as a question about the size; with any other
    // capacity it is an error.
    EXPECT_EQ(cssfilter_records_write(records.get(), CSSFILTER_RECORDS_EXPORT_CONTAINER, nullptr, 5, &needed, &error),
              CSSFILTER_RECORDS_INVALID_ARGUMENT);
    CssfilterRecords* none = nullptr;
    EXPECT_EQ(cssfilter_records_read(nullptr, 5, &none, &error), CSSFILTER_RECORDS_INVALID_ARGUMENT);
    EXPECT_EQ(cssfilter_records_read(small, 0, nullptr, &error), CSSFILTER_RECORDS_INVALID_ARGUMENT);
    // A field the writer refuses: nameBytes too small for the name.
    CssfilterStyleFields shortName = fields;
    // Two bytes hold the closing zero alone, while "a" needs four. set_fields stores the value
    // without complaint, and the conflict comes out when writing.
    shortName.nameBytes = 2;
    EXPECT_EQ(cssfilter_records_set_fields(records.get(), 0, &shortName), CSSFILTER_RECORDS_OK);
    // Asking for the size runs the same checks as a real write, so the bad field is found without
    // a buffer.
    EXPECT_EQ(cssfilter_records_write(records.get(), CSSFILTER_RECORDS_IMPORTER_BLOCK, nullptr, 0, &needed, &error),
              CSSFILTER_RECORDS_INVALID_ARGUMENT);
    // rfind with position 0 matches only at the start, so this tests a prefix. Byte 258 is the
    // 12-byte header plus 246, where nameBytes lies in the record.
    EXPECT_EQ(std::string(error.message).rfind("byte 258: expected nameBytes of 0 or at least 4", 0), 0u)
        << error.message;
    // Called directly because a unique_ptr skips its deleter for null, so no handle above would
    // test this.
    cssfilter_records_free(nullptr);
}

}  // namespace
}  // namespace cssfilter::records_test
