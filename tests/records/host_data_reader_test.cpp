// The reader of host data: real importer blocks read as the tests' own
// decoder reads them, containers of both layouts, and data that lies about
// its sizes, counts and offsets stopped at the field that lies, with the
// records before it kept.
#include "records/host_records.h"

#include <gtest/gtest.h>

#include "records_fixtures.h"
#include "support/record_decoder.h"

namespace cssfilter::records_test {
namespace {

using records::HostRecords;
using records::readHostData;
using records::RecordsErrorCode;
using test_support::StyleFields;

namespace A = AttributeRecord;

// Feeds byte blocks to readHostData and checks what comes back: the styles, the container parts,
// and the error with its code and offset. The helpers build one importer block and one export
// container from the same two styles, so a single set of expectations serves both layouts. The
// tests of damaged data start from those two and change one field or cut the end, which makes the
// byte offsets in the tables depend on the exact sizes of these styles. Reading does not throw
// here: a failure is left in read.error, beside the records read before it.
StyleFields paragraphWithMargin() {
    StyleFields style;
    style.name = std::u16string(u"p");  // (assigning the literal trips a false -Wrestrict of GCC 12)
    // The leading 20 is the record's own size: a head of 16 bytes and a 4-byte value. The hostile
    // cases rewrite this size, so it has to stay the first field.
    style.attributes = test_support::attributeBytes({20, A::MarginTop, A::UnitTwips, A::ValueInt32, 240});
    return style;
}

// Strong (288 bytes) at 12 and p (298 bytes, its margin record at 578) at 300.
Bytes twoStyleBlock() {
    // The header takes 12 bytes, so the records lie at 12 and 300 (12 + 288) and the block ends at
    // 598. A change to either style moves these offsets and those of the hostile cases with them.
    return test_support::buildImporterBlock({test_support::buildStyleRecord(test_support::strongCharacterStyle()),
                                             test_support::buildStyleRecord(paragraphWithMargin())});
}

// The same records from byte 66: a section of 10 bytes at 14, the table at 24.
Bytes twoStyleContainer() { return test_support::hostBlockOf({test_support::strongCharacterStyle(), paragraphWithMargin()}); }

// Works on its own copy, so one good block can serve many cases. A width of 2 keeps only the low
// 16 bits of the value; any other width writes four bytes.
Bytes with(Bytes bytes, std::size_t offset, std::uint32_t value, std::size_t width = 4) {
    if (width == 2) {
        writeU16(bytes, offset, static_cast<std::uint16_t>(value));
    } else {
        writeU32(bytes, offset, value);
    }
    return bytes;
}

// Drops the tail and leaves the size fields as they were, so they then promise more than the data
// holds. A size above the current one would add zeros instead.
Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(HostDataReader, ReadsBothContainersOfTheSameRecords) {
    for (const Bytes& data : {twoStyleBlock(), twoStyleContainer()}) {
        const HostRecords read = readHostData(data);
        // The message is streamed only when the assertion fails, so an absent error is never
        // dereferenced.
        ASSERT_FALSE(read.error) << read.error->what();
        ASSERT_EQ(read.styles.size(), 2u);
        EXPECT_EQ(read.styles[0].name, u"Strong");
        EXPECT_EQ(read.styles[0].fields.fontWeight, 700);
        EXPECT_EQ(read.styles[1].name, u"p");
        ASSERT_EQ(read.styles[1].attributes.size(), 1u);
        EXPECT_EQ(read.styles[1].attributes[0].fields.attrValue, 240);
        // The distance is the size of the first record and the same in both layouts: 300 - 12 in
        // the block, 354 - 66 in the container.
        EXPECT_EQ(read.styles[1].offset - read.styles[0].offset, 288u);
    }
    // The loop above has already stopped the test if this container failed to read or lacked a
    // style, so styles[0] can be indexed.
    const HostRecords container = readHostData(twoStyleContainer());
    EXPECT_EQ(container.kind, records::HostDataKind::ExportContainer);
    EXPECT_EQ(container.styles[0].offset, 66u);
    ASSERT_EQ(container.sections.size(), 1u);
    EXPECT_EQ(container.sections[0].kind, 2);
    EXPECT_TRUE(container.containerHeader->exportAccepts());
    EXPECT_EQ(container.styleTable->areas->recordCount, 2);
}

TEST(HostDataReader, StepsOverLeadingEntries) {
    test_support::HostBlockSpec spec;
    // One entry carries 7 bytes of variable data and the other is left at its defaults, so the
    // style is found only if the length of the first is counted in.
    spec.entries = {test_support::entryOf(Bytes(7, 0xAB)), test_support::entryOf()};
    spec.records = {test_support::buildStyleRecord(test_support::strongCharacterStyle())};
    const HostRecords read = readHostData(test_support::buildHostBlock(spec));
    ASSERT_FALSE(read.error) << read.error->what();
    EXPECT_EQ(read.containerHeader->layout(), 'A');
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].variableLength, 7u);
    ASSERT_EQ(read.styles.size(), 1u);
    EXPECT_EQ(read.styles[0].name, u"Strong");
}

// Every field, name and attribute record of real blocks, as the import
// tests' decoder reads them.
TEST(HostDataReader, ReadsCorpusBlocksAsTheTestDecoderDoes) {
    const std::vector<std::string> files = corpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus on this machine";
    for (const std::string& file : files) {
        const Bytes block = importedBlock(cssfilter_test::readCorpusFile(file));
        // importedBlock gives no bytes when the import fails; such a sheet has nothing to compare.
        if (block.empty()) continue;
        const HostRecords read = readHostData(block);
        ASSERT_FALSE(read.error) << file << ": " << read.error->what();
        const test_support::DecodedBlock expected = test_support::decodeImportBlock(block);
        // The expected side must have decoded without problems itself, or a difference would say
        // nothing about the reader.
        ASSERT_TRUE(expected.problems.empty()) << file;
        // Equal counts are required before the loop uses one index for both lists; the attribute
        // lists get the same check further down.
        ASSERT_EQ(read.styles.size(), expected.records.size()) << file;
        for (std::size_t i = 0; i < read.styles.size(); ++i) {
            const records::StyleEntry& style = read.styles[i];
            const test_support::DecodedRecord& record = expected.records[i];
            ASSERT_EQ(style.fields, record.fields) << file << ", style " << i;
            ASSERT_EQ(style.name, record.name) << file << ", style " << i;
            ASSERT_TRUE(style.nameTerminated);
            ASSERT_EQ(style.attributes.size(), record.attributes.size()) << file << ", style " << i;
            for (std::size_t a = 0; a < style.attributes.size(); ++a) {
                EXPECT_EQ(style.attributes[a].fields.attrType, record.attributes[a].type);
                EXPECT_EQ(style.attributes[a].fields.attrSize, record.attributes[a].size);
                EXPECT_EQ(style.attributes[a].frame.has_value(), record.attributes[a].frame.has_value());
            }
        }
    }
}

// One damaged input and the error it must give. The offset is the start of the record or head that
// does not fit, or the field whose value is wrong: 300 for a cut second record, 20 for a section's
// data size.
struct Hostile {
    const char* what;
    Bytes data;
    RecordsErrorCode code;
    std::size_t offset;
    // Styles still returned beside the error. A style whose attribute record is bad counts as
    // kept, so the attrSize cases expect 2, while a style whose own sizes are wrong does not.
    std::size_t stylesKept;
};

// Each case changes a copy of a good block in one place, so the expected error can have only that
// cause. The very large values also catch bounds checks done in 32 bits: section data of
// 0xFFFFFFFF bytes from byte 24 would wrap round to end at 23 and seem to fit.
std::vector<Hostile> hostileData() {
    const Bytes block = twoStyleBlock();          // 598 bytes
    const Bytes container = twoStyleContainer();  // 652 bytes
    Bytes layoutA = container;
    writeU16(layoutA, 8, 1);                      // one leading entry...
    writeU32(layoutA, 10, 0xFFFFFFFF);            // ...at an offset far past the end
    test_support::HostBlockSpec hugeEntry;
    // The entry holds no variable data but states a length of 0xFFFFFFFF.
    hugeEntry.entries = {test_support::entryOf({}, 0xFFFFFFFF)};
    // Offsets into the block: totalBytes at 0, the record count at 8, recordSize at 12, nameBytes
    // at 12 + 246, the margin's attrSize at 578. In the container the section starts at 14, the
    // table at 24, its 16-bit record count at 64 and the records at 66. BadSize marks a size that
    // contradicts its own contents, such as 280 where the fixed part and name need 274 + 14 = 288;
    // Truncated marks one that runs past what encloses it, such as an attrSize of 40 with 20 bytes
    // left.
    return {
        {"an importer block cut inside its header", cut(block, 10), RecordsErrorCode::Truncated, 0, 0},
        {"totalBytes smaller than the header", with(block, 0, 8), RecordsErrorCode::BadSize, 0, 0},
        {"an importer block cut inside its second record", cut(block, 500), RecordsErrorCode::Truncated, 300, 1},
        {"a record count past the last record", with(block, 8, 3), RecordsErrorCode::Truncated, 598, 2},
        {"a record count past the end, by far", with(block, 8, 0xFFFFFFFF), RecordsErrorCode::Truncated, 598, 2},
        {"totalBytes ending inside the second record", with(block, 0, 590), RecordsErrorCode::Truncated, 300, 1},
        {"totalBytes beyond the records", with(block, 0, 600), RecordsErrorCode::Truncated, 598, 2},
        {"recordSize smaller than the fixed part and the name", with(block, 12, 280), RecordsErrorCode::BadSize, 12, 0},
        {"recordSize past the end, by far", with(block, 12, 0xFFFFFFF0), RecordsErrorCode::Truncated, 12, 0},
        {"nameBytes past the record", with(block, 12 + 246, 0xFFFF, 2), RecordsErrorCode::BadSize, 12, 0},
        {"attrSize below the head", with(block, 578, 8), RecordsErrorCode::BadSize, 578, 2},
        {"attrSize past the record's end", with(block, 578, 40), RecordsErrorCode::Truncated, 578, 2},
        {"attrSize without room for its value", with(block, 578, 16), RecordsErrorCode::BadSize, 578, 2},
        {"a container cut inside its header", cut(container, 13), RecordsErrorCode::Truncated, 0, 0},
        {"a container cut inside its section", cut(container, 20), RecordsErrorCode::Truncated, 14, 0},
        {"a first section far past the end", with(container, 4, 0xFFFFFFF0), RecordsErrorCode::BadOffset, 4, 0},
        {"a section name past the end", with(container, 14, 0xFFFF, 2), RecordsErrorCode::Truncated, 14, 0},
        {"section data past the end, by far", with(container, 20, 0xFFFFFFFF), RecordsErrorCode::Truncated, 20, 0},
        {"a leading entry far past the end", layoutA, RecordsErrorCode::BadOffset, 10, 0},
        {"a leading entry's variable part past the end", test_support::buildHostBlock(hugeEntry),
         RecordsErrorCode::Truncated, 14 + 22, 0},
        {"a table head and areas past the end", with(container, 24 + 8, 0xFFFF, 2), RecordsErrorCode::BadOffset, 32, 0},
        {"a table record count past the last record", with(container, 24 + 40, 3, 2), RecordsErrorCode::Truncated,
         652, 2},
        {"a container cut inside its style table head", cut(container, 24 + 30), RecordsErrorCode::Truncated, 24, 0},
    };
}

TEST(HostDataReader, StopsAtTheFieldThatLies) {
    for (const Hostile& hostile : hostileData()) {
        const HostRecords read = readHostData(hostile.data);
        // Must stop the test here, since the next lines dereference the error.
        ASSERT_TRUE(read.error) << hostile.what;
        EXPECT_EQ(read.error->code(), hostile.code) << hostile.what << ": " << read.error->what();
        EXPECT_EQ(read.error->offset(), hostile.offset) << hostile.what << ": " << read.error->what();
        EXPECT_EQ(read.styles.size(), hostile.stylesKept) << hostile.what;
        const std::string message = read.error->what();
        // The text after the number matters: without the colon, an error at byte 120 would pass
        // for one at byte 12.
        std::string start = "byte ";
        start += std::to_string(hostile.offset);
        start += ": expected ";
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(message.rfind(start, 0), 0u) << message;
    }
}

// The reader itself takes a name without its zero unit as far as nameBytes
// goes and says so; the C API refuses it.
TEST(HostDataReader, MarksANameWithoutItsZeroUnit) {
    Bytes block = twoStyleBlock();
    // The name starts at 12 + 274, and the six units of Strong take 12 bytes, so this overwrites
    // the zero unit at 298. nameBytes stays 14, which is why all seven units come back as the
    // name.
    writeU16(block, 12 + 274 + 12, u'!');
    const HostRecords read = readHostData(block);
    ASSERT_FALSE(read.error) << read.error->what();
    EXPECT_FALSE(read.styles[0].nameTerminated);
    EXPECT_EQ(read.styles[0].name, u"Strong!");
    EXPECT_TRUE(read.styles[1].nameTerminated);
}

// Cut at every byte, the data is read up to the cut and no further (the
// sanitizer builds see any read past it).
TEST(HostDataReader, EveryCutStopsInsideTheData) {
    for (const Bytes& whole : {twoStyleBlock(), twoStyleContainer()}) {
        for (std::size_t size = 0; size < whole.size(); ++size) {
            // A new vector ends exactly at the cut. Shrinking a copy, as cut() does, would keep
            // the old allocation behind the end, where a read too far is harder to notice.
            const Bytes data(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            const HostRecords read = readHostData(data);
            // Both wholes end with their last record, so even one missing byte must give an error.
            ASSERT_TRUE(read.error) << "cut at " << size;
            // The offset may equal the size: a record expected where the data ends is reported at
            // that end, and with no data at all the offset can only be 0.
            EXPECT_LE(read.error->offset(), size) << read.error->what();
        }
    }
}

}  // namespace
}  // namespace cssfilter::records_test
