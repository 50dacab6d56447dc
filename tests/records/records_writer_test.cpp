// Records built from typed fields come back from the bytes as they went
// in, field by field; records read from an importer block are written back
// byte for byte; and what the fields cannot describe is refused.
#include "records/records_writer.h"

#include <gtest/gtest.h>

#include "records/container_wrapper.h"
#include "records/field_values.h"
#include "records_fixtures.h"

namespace cssfilter::records_test {
namespace {

using records::buildExportContainer;
using records::buildImporterBlock;
using records::HostRecords;
using records::readHostData;
using records::RecordsError;
using records::RecordsErrorCode;
using records::StyleEntry;

// Builds styles from typed fields, writes them as an importer block or an export container, and
// reads the bytes back with readHostData to compare. Sizes left at 0 are worked out by the writer
// and larger ones are kept, so the comparison helpers leave sizes out and separate tests check
// them with numbers. Corpus blocks go the other way, from bytes to fields to the same bytes. The
// last tests expect a RecordsError for styles whose fields contradict each other or exceed what a
// size or count field can hold.
HostRecords readBack(const Bytes& bytes) {
    HostRecords read = readHostData(bytes);
    // A fatal assertion needs a function that returns void, so this one only records the failure
    // and the caller goes on with what was read.
    EXPECT_FALSE(read.error) << read.error->what();
    return read;
}

// Every field of the layout, by its name, so that a failure says which.
void expectSameFields(const StyleRecordFields& written, const StyleRecordFields& read) {
    for (const FieldLayout& field : kStyleRecordLayout) {
        if (field.name == "recordSize" || field.name == "nameBytes") continue;  // worked out by the writer
        EXPECT_EQ(records::integerFieldValue(written, field), records::integerFieldValue(read, field)) << field.name;
    }
    // The face names are text, so they are compared here and not as integers in the loop.
    EXPECT_EQ(written.faceName, read.faceName);
    EXPECT_EQ(written.faceNameW, read.faceNameW);
}

// attrSize is not compared, because the written side may hold 0 where the read side holds the size
// worked out. The assertion on the counts leaves only this helper; the calling test continues.
void expectSameAttributes(const StyleEntry& written, const StyleEntry& read) {
    ASSERT_EQ(written.attributes.size(), read.attributes.size());
    for (std::size_t i = 0; i < written.attributes.size(); ++i) {
        const records::AttributeEntry& w = written.attributes[i];
        const records::AttributeEntry& r = read.attributes[i];
        EXPECT_EQ(w.fields.attrType, r.fields.attrType) << i;
        EXPECT_EQ(w.fields.attrCode, r.fields.attrCode) << i;
        EXPECT_EQ(w.fields.valueType, r.fields.valueType) << i;
        EXPECT_EQ(w.hasValue, r.hasValue) << i;
        // A record without a value has no bytes for attrValue, so there is nothing that could come
        // back.
        if (w.hasValue) {
            EXPECT_EQ(w.fields.attrValue, r.fields.attrValue) << i;
        }
        EXPECT_EQ(w.frame, r.frame) << i;
        // With sizes worked out by the writer, nothing may be left over behind the value or frame.
        EXPECT_EQ(r.unusedBytes, 0u) << i;
    }
}

TEST(RecordsWriter, EveryFieldComesBackFromTheContainer) {
    const StyleEntry style = styleWithEverything();
    StyleEntry plain;
    plain.fields = importDefaults();
    plain.name = u"p";
    const HostRecords read = readBack(buildExportContainer({style, plain}));
    ASSERT_EQ(read.kind, records::HostDataKind::ExportContainer);
    ASSERT_EQ(read.styles.size(), 2u);
    expectSameFields(style.fields, read.styles[0].fields);
    EXPECT_EQ(read.styles[0].name, style.name);
    EXPECT_TRUE(read.styles[0].nameTerminated);
    expectSameAttributes(style, read.styles[0]);
    expectSameFields(plain.fields, read.styles[1].fields);
    // A style named p: nameBytes 4, no attribute records, 278 bytes.
    EXPECT_EQ(read.styles[1].fields.nameBytes, 4);
    EXPECT_EQ(read.styles[1].fields.recordSize, 278u);
}

TEST(RecordsWriter, TheImporterBlockHoldsTheSameRecordsAsTheContainer) {
    const std::vector<StyleEntry> styles = {styleWithEverything()};
    const Bytes block = buildImporterBlock(styles);
    // Two routes to a container, direct and by wrapping the block, must agree in every byte.
    EXPECT_EQ(buildExportContainer(styles), records::wrapImporterBlock(block));
    const HostRecords read = readBack(block);
    ASSERT_EQ(read.styles.size(), 1u);
    expectSameFields(styles[0].fields, read.styles[0].fields);
    expectSameAttributes(styles[0], read.styles[0]);
}

TEST(RecordsWriter, SizesWorkedOutFromWhatTheRecordHolds) {
    const StyleEntry style = styleWithEverything();
    const HostRecords read = readBack(buildImporterBlock({style}));
    const StyleEntry& back = read.styles.at(0);
    // Counted in UTF-16 units, with one more for the zero unit. The emoji takes two units, so this
    // name has 7 and needs 16 bytes.
    const std::size_t nameBytes = 2 * (style.name.size() + 1);
    EXPECT_EQ(back.fields.nameBytes, nameBytes);
    std::vector<std::uint32_t> sizes;
    for (const records::AttributeEntry& attribute : back.attributes) sizes.push_back(attribute.fields.attrSize);
    // Each starts from the 16-byte head: nothing more, 4 for the i32, 1 for the u8, nothing for
    // value type 5, and 84 for the frame. The 17 shows that records are not padded to an even
    // size.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{16, 20, 17, 16, 100}));
    // With this name the sum is 274 + 16 + 169 = 459.
    EXPECT_EQ(back.fields.recordSize, 274 + nameBytes + 16 + 20 + 17 + 16 + 100);
}

// Sizes given larger than needed are kept, with zeros behind what they hold.
TEST(RecordsWriter, GivenSizesAreKept) {
    StyleEntry style;
    style.fields = importDefaults();
    // The name needs only 6 bytes: two letters and the zero unit.
    style.fields.nameBytes = 12;
    style.name = u"ab";
    records::AttributeEntry margin = attributeOf(AttributeRecord::MarginTop, AttributeRecord::UnitTwips,
                                                 AttributeRecord::ValueInt32, 240);
    // The head and value need 20, so 8 bytes are left over, which the reader reports as
    // unusedBytes.
    margin.fields.attrSize = 28;
    style.attributes = {margin};
    const HostRecords read = readBack(buildImporterBlock({style}));
    const StyleEntry& back = read.styles.at(0);
    EXPECT_EQ(back.fields.nameBytes, 12);
    EXPECT_EQ(back.name, u"ab");
    ASSERT_EQ(back.attributes.size(), 1u);
    EXPECT_EQ(back.attributes[0].fields.attrSize, 28u);
    EXPECT_EQ(back.attributes[0].unusedBytes, 8u);
    EXPECT_EQ(back.attributes[0].fields.attrValue, 240);
    EXPECT_EQ(back.fields.recordSize, 274u + 12 + 28);
}

// What WF_Import returned, read and written again, is the same block: the
// reader keeps everything the importer writes.
TEST(RecordsWriter, CorpusImporterBlocksComeBackByteForByte) {
    const std::vector<std::string> files = corpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    std::size_t compared = 0;
    for (const std::string& file : files) {
        const Bytes block = importedBlock(cssfilter_test::readCorpusFile(file));
        if (block.empty()) continue;  // a sheet the filter refuses
        const HostRecords read = readHostData(block);
        ASSERT_FALSE(read.error) << file << ": " << read.error->what();
        EXPECT_EQ(buildImporterBlock(read.styles), block) << file;
        EXPECT_EQ(buildExportContainer(read.styles), records::wrapImporterBlock(block)) << file;
        ++compared;
    }
    // Keeps the test from passing when nearly every sheet was skipped. More than half must have
    // been compared: with 3 files the division gives 1, so at least 2.
    EXPECT_GT(compared, files.size() / 2);
}

// One style the writer must turn down, with the code it must give.
struct Refusal {
    const char* what;
    StyleEntry style;
    RecordsErrorCode code;
};

// Each case copies the valid base and spoils one thing, so the refusal can be traced to that
// alone.
std::vector<Refusal> refusals() {
    namespace A = AttributeRecord;
    std::vector<Refusal> cases;
    StyleEntry base;
    base.fields = importDefaults();
    base.name = u"x";

    Refusal longName{"a name longer than nameBytes can count", base, RecordsErrorCode::TooLarge};
    // With its zero unit the name has 32768 units, or 65536 bytes, one more than 16 bits can hold.
    // A name of 32766 units would take 65534 and fit.
    longName.style.name = std::u16string(32767, u'n');
    cases.push_back(longName);

    Refusal shortNameBytes{"nameBytes too small for the name", base, RecordsErrorCode::InvalidArgument};
    // Even the one-letter name needs 4 bytes, so 2 would leave no room for its zero unit.
    shortNameBytes.style.fields.nameBytes = 2;
    cases.push_back(shortNameBytes);

    Refusal frameAfterValue{"a frame after a record with a value", base, RecordsErrorCode::InvalidArgument};
    records::AttributeEntry width = attributeOf(A::Width, A::UnitTwips, A::ValueInt32, 1);
    width.frame = everyFrameFieldSet();
    frameAfterValue.style.attributes = {width};
    cases.push_back(frameAfterValue);

    Refusal shortAttrSize{"attrSize too small for the value", base, RecordsErrorCode::InvalidArgument};
    records::AttributeEntry margin = attributeOf(A::MarginLeft, A::UnitTwips, A::ValueInt32, 1);
    // 16 covers the head alone, while the 4-byte value brings the need to 20.
    margin.fields.attrSize = 16;
    shortAttrSize.style.attributes = {margin};
    cases.push_back(shortAttrSize);

    Refusal hiddenFrame{"a display record of 100 bytes without its frame", base, RecordsErrorCode::InvalidArgument};
    records::AttributeEntry display = attributeOf(A::Display, A::DisplayBlock, A::ValueNone);
    // 100 is the size of a display record with its frame, 16 + 84, so this size promises a frame
    // that the entry does not have.
    display.fields.attrSize = 100;
    hiddenFrame.style.attributes = {display};
    cases.push_back(hiddenFrame);
    return cases;
}

TEST(RecordsWriter, RefusesWhatTheFieldsCannotDescribe) {
    for (const Refusal& refusal : refusals()) {
        try {
            (void)buildImporterBlock({refusal.style});
            ADD_FAILURE() << refusal.what << ": written";
        } catch (const RecordsError& e) {
            EXPECT_EQ(e.code(), refusal.code) << refusal.what << ": " << e.what();
            // Errors of the writer begin with a byte position, as those of the reader do.
            EXPECT_EQ(std::string(e.what()).rfind("byte ", 0), 0u) << e.what();
        }
    }
}

TEST(RecordsWriter, RefusesAContainerOfMoreRecordsThanItCounts) {
    StyleEntry style;
    style.fields = importDefaults();
    // One more than a 16-bit count can hold. The container's style table counts records in 16
    // bits, the importer block in 32.
    const std::vector<StyleEntry> styles(65536, style);
    // Shows that the styles themselves can be written, so the refusal below comes from their
    // number.
    EXPECT_NO_THROW((void)buildImporterBlock(styles));
    try {
        (void)buildExportContainer(styles);
        ADD_FAILURE() << "written";
    } catch (const RecordsError& e) {
        EXPECT_EQ(e.code(), RecordsErrorCode::TooLarge) << e.what();
    }
}

}  // namespace
}  // namespace cssfilter::records_test
