// The C++ header over the C API: records read and built through the RAII
// class, failures as exceptions that carry the code and the offset.
#include "cssfilter_records.hpp"

#include <gtest/gtest.h>

#include "records_fixtures.h"

namespace cssfilter::records_test {
namespace {

// Takes records through the C++ wrapper in both directions: read from an imported sheet or started
// empty, changed, written and read again. Checking the second read shows that a change reached the
// bytes and not just the object. Failures arrive as exceptions, unlike the reader's own tests,
// where the error is a value.
TEST(RecordsHpp, ReadsChangesAndWritesRecords) {
    const Bytes block = importedBlock("h1 { font-weight: bold }\nem { font-style: italic }\n");
    ASSERT_FALSE(block.empty());
    cssfilter_records::Records records = cssfilter_records::Records::read(block);
    EXPECT_EQ(records.source(), CSSFILTER_RECORDS_IMPORTER_BLOCK);
    ASSERT_EQ(records.size(), 2u);
    const cssfilter_records::Style em = records.style(1);
    EXPECT_EQ(em.name, u"em");
    EXPECT_EQ(records.nameUtf8(1), "em");
    EXPECT_EQ(em.fields.italic, 1);
    // The second record follows the first directly, behind the 12-byte block header.
    EXPECT_EQ(em.offset, 12u + records.style(0).fields.recordSize);

    // A copy is edited and handed back through setFields, which puts it into the records.
    CssfilterStyleFields fields = em.fields;
    fields.parentIndex = 1;
    records.setFields(1, fields);
    const cssfilter_records::Records again = cssfilter_records::Records::read(records.write());
    EXPECT_EQ(again.source(), CSSFILTER_RECORDS_EXPORT_CONTAINER);
    EXPECT_EQ(again.style(1).fields.parentIndex, 1);
    EXPECT_EQ(again.style(0).fields.fontWeight, 700);
    // A new parentIndex alters a value and no length, so the size stays that of the import.
    EXPECT_EQ(records.write(CSSFILTER_RECORDS_IMPORTER_BLOCK).size(), block.size());
    // Wrapping replaces the 12-byte header with the 66 bytes that precede the records in a
    // container.
    EXPECT_EQ(cssfilter_records::wrapImporterBlock(block).size(), block.size() - 12 + 66);
}

TEST(RecordsHpp, BuildsRecordsFromNothing) {
    cssfilter_records::Records records;
    CssfilterStyleFields fields = cssfilter_records::defaultFields();
    fields.kind = CSSFILTER_STYLE_CHARACTER;
    EXPECT_EQ(records.addStyle(fields, u"Strong"), 0u);
    // Zeroed, so attrSize stays 0 and the writer works it out: 16 for the head and 4 for the value
    // make 20.
    CssfilterAttribute margin{};
    margin.attrType = CSSFILTER_ATTR_MARGIN_TOP;
    margin.attrCode = 4;
    margin.valueType = CSSFILTER_VALUE_INT32;
    margin.attrValue = 240;
    records.addAttribute(0, margin);
    const cssfilter_records::Records read = cssfilter_records::Records::read(records.write());
    ASSERT_EQ(read.style(0).attributes.size(), 1u);
    EXPECT_EQ(read.style(0).attributes[0].attrValue, 240);
    EXPECT_EQ(read.style(0).attributes[0].attrSize, 20u);
}

TEST(RecordsHpp, FailuresThrowWithTheCodeAndTheOffset) {
    Bytes block = importedBlock("h1 { margin-top: 12pt }\n");
    ASSERT_FALSE(block.empty());
    // The fixed part takes 274 bytes and the name h1 with its zero unit 6, so the first attribute
    // record lies 280 into the style, at byte 292.
    writeU32(block, 12 + 280, 8);  // the margin record's attrSize
    try {
        (void)cssfilter_records::Records::read(block);
        // Reached only if the read did not throw.
        ADD_FAILURE() << "read";
    } catch (const cssfilter_records::Error& e) {
        EXPECT_EQ(e.code(), CSSFILTER_RECORDS_BAD_SIZE);
        EXPECT_EQ(e.offset(), 12u + 280);
        EXPECT_STREQ(e.what(), "byte 292: expected attrSize of at least 16, found 8");
    }
    cssfilter_records::Records records;
    // There is no style 0 in an empty object, so asking for it must throw.
    EXPECT_THROW((void)records.style(0), cssfilter_records::Error);
}

}  // namespace
}  // namespace cssfilter::records_test
