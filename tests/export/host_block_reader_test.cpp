// The host block as export reads it: header checks, layouts A and B, the
// style table and its records, every read checked against the block's end,
// and which records the walk exports.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "export_runner.h"
#include "hostdata/export_container.h"
#include "base/little_endian.h"
#include "hostdata/style_record.h"

namespace cssfilter::test_support {
namespace {

// The record most cases start from. Its name takes 14 bytes with the zero unit, after a fixed part
// of 274, so the record is 288 bytes long; the sizes and name lengths in the cases below are
// counted from that.
StyleFields strong() { return strongCharacterStyle(); }

const std::string kStrongCss = "Strong {\r\n\tfont-weight: bold;\r\n}\r\n";

// Each style is turned into record bytes here, so a case that changes a record afterwards has to
// patch those bytes with writeU16 or writeU32 and keep recordSize in step itself. The other parts
// of the block stay fields of the spec until buildHostBlock.
HostBlockSpec specWith(std::vector<StyleFields> styles) {
    HostBlockSpec spec;
    for (const StyleFields& style : styles) spec.records.push_back(buildStyleRecord(style));
    return spec;
}

using HostBlockTest = ExportTest;

// ---- header --------------------------------------------------------------

struct HeaderCase {
    const char* name;
    // Applied to a spec that would export cleanly as kStrongCss, so a code other than 0 comes from
    // this one change.
    std::function<void(HostBlockSpec&)> change;
    std::uint16_t code;
};

// GoogleTest finds this overload through the namespace of the type and prints the case name in
// failure messages instead of a dump of the object's bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// Deriving from ExportTest gives every case the check for leaked global-memory blocks, also the
// cases in which the export fails halfway.
class HeaderCheck : public ExportTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderCheck, GivesItsCode) {
    HostBlockSpec spec = specWith({strong()});
    GetParam().change(spec);
    const MemoryExport result = exportToMemory(buildHostBlock(spec));
    EXPECT_EQ(result.code, GetParam().code);
    EXPECT_EQ(result.hostLocks, 0u);
    if (result.code == 0) {
        EXPECT_EQ(result.text, kStrongCss);
    } else {
        // A failed export must leave the caller's variables alone: the handle and the count still
        // hold the marker values that exportToMemory put in them.
        EXPECT_FALSE(result.blockStored);
        EXPECT_EQ(result.bytesWritten, kUntouchedCount);
    }
}

// Versions below 900 give 1, 900 to 1800 pass and those above 1800 give 10. The pairs of errors
// fix the order: a version above 1800 gives 10 even when the section count or the first-section
// offset is bad too, so a new check that gives 1 must not come before that test.
const HeaderCase kHeaderCases[] = {
    {"Version850", [](HostBlockSpec& s) { s.version = 850; }, 1},
    {"Version899", [](HostBlockSpec& s) { s.version = 899; }, 1},
    {"Version900", [](HostBlockSpec& s) { s.version = 900; }, 0},
    {"Version1800", [](HostBlockSpec& s) { s.version = 1800; }, 0},
    {"Version1801", [](HostBlockSpec& s) { s.version = 1801; }, 10},
    {"Version2000", [](HostBlockSpec& s) { s.version = 2000; }, 10},
    {"Version65535", [](HostBlockSpec& s) { s.version = 65535; }, 10},
    {"SectionCount0", [](HostBlockSpec& s) { s.sectionCount = 0; }, 1},
    {"SectionCount0Version2000",
     [](HostBlockSpec& s) {
         s.sectionCount = 0;
         s.version = 2000;
     },
     10},
    {"SectionCount0Version899",
     [](HostBlockSpec& s) {
         // Either error alone gives 1, so this case holds whichever of the two is found first.
         s.sectionCount = 0;
         s.version = 899;
     },
     1},
    {"FirstSection13", [](HostBlockSpec& s) { s.firstSection = 13; }, 1},
    {"FirstSection0", [](HostBlockSpec& s) { s.firstSection = 0; }, 1},
    {"FirstSection13Version1801",
     [](HostBlockSpec& s) {
         s.firstSection = 13;
         s.version = 1801;
     },
     10},
    // Layout A steps over no section, but the header is checked all the same.
    {"LayoutAFirstSection13",
     [](HostBlockSpec& s) {
         s.entries = {entryOf()};
         s.firstSection = 13;
     },
     1},
    {"LayoutASectionCount0",
     [](HostBlockSpec& s) {
         s.entries = {entryOf()};
         s.sectionCount = 0;
     },
     1},
    {"SectionKind3", [](HostBlockSpec& s) { s.sections = {sectionOf(u"x", 3)}; }, 1},
    {"SectionKind0", [](HostBlockSpec& s) { s.sections = {sectionOf(u"", 0)}; }, 1},
    {"SecondSectionKind3", [](HostBlockSpec& s) { s.sections = {sectionOf(u"a"), sectionOf(u"b", 3)}; }, 1},
    // Only the sections the header counts are stepped over.
    {"KindOfUncountedSectionIgnored",
     [](HostBlockSpec& s) {
         s.sections = {sectionOf(u"a")};
         s.gap = {};
     },
     0},
    {"LayoutAWithSectionOfKind3",
     [](HostBlockSpec& s) {
         // With entries present the block has layout A, where the sections are not walked. The
         // kind 3 that gives code 1 in layout B therefore goes unnoticed.
         s.entries = {entryOf()};
         s.sections = {sectionOf(u"x", 3)};
     },
     0},
};

// The case names become part of the test names, so they must be unique within the table and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Export, HeaderCheck, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostBlockTest, BlockOf14BytesOrLessIsBadData) {
    const Bytes valid = buildHostBlock(specWith({strong()}));
    // 14 bytes are still too few, so both ends of the range are tried: the empty block, and the
    // largest size that is turned down whatever its bytes say.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{13}, std::size_t{14}}) {
        const Bytes shortBlock(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(exportToMemory(shortBlock).code, 1) << size;
    }
}

TEST_F(HostBlockTest, NullHostBlockIsBadData) {
    HGLOBAL out = untouchedHandle();
    std::uint32_t count = kUntouchedCount;
    EXPECT_EQ(WF_Export(nullptr, memoryOutput(), &out, nullptr, &count), 1);
    EXPECT_EQ(out, untouchedHandle());
    EXPECT_EQ(count, kUntouchedCount);
}

TEST_F(HostBlockTest, UnknownHandleIsBadData) {
    // The address of a local variable was never handed out as a global-memory handle, so the
    // export has to find that out before it reads through it.
    int notABlock = 0;
    HGLOBAL out = untouchedHandle();
    EXPECT_EQ(WF_Export(&notABlock, memoryOutput(), &out, nullptr, nullptr), 1);
    EXPECT_EQ(out, untouchedHandle());
}

// A header check failure comes before the output is looked at.
TEST_F(HostBlockTest, HeaderIsCheckedBeforeTheOutput) {
    HostBlockSpec spec = specWith({strong()});
    spec.version = 2000;
    GlobalBlock block(buildHostBlock(spec));
    EXPECT_EQ(WF_Export(block.handle(), memoryOutput(), nullptr, nullptr, nullptr), 10);
}

// ---- layouts -------------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::function<void(HostBlockSpec&)> change;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public ExportTest, public ::testing::WithParamInterface<LayoutCase> {};

// Every case moves the style table or changes what lies around it, yet expects the same text. A
// step of the wrong length would miss the table and show as another code or other text.
TEST_P(Layout, LeadsToTheStyleTable) {
    HostBlockSpec spec = specWith({strong()});
    GetParam().change(spec);
    const MemoryExport result = exportToMemory(buildHostBlock(spec));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.text, kStrongCss);
}

// A spec without entries makes layout B, one with entries layout A. The table sizes mark a limit:
// 49 is the smallest that still yields the record, as 48 counts as empty below. A size of
// 0xFFFFFFFF passes as well, so the size field is not held against the end of the block, unlike a
// recordSize.
const LayoutCase kLayoutCases[] = {
    {"BOneEmptySection", [](HostBlockSpec&) {}},
    {"BThreeSections",
     [](HostBlockSpec& s) {
         // Names and data of different lengths, one section with neither, make sure that each step
         // is worked out from the section's own fields and not from a fixed length.
         s.sections = {sectionOf(u"Fonts", 2, Bytes(10, 0xAB)), sectionOf(u""),
                       sectionOf(u"Colors and more", 2, Bytes(300, 0xCD))};
     }},
    {"BAfterAGap",
     [](HostBlockSpec& s) {
         s.gap = Bytes(9, 0x77);
         s.sections = {sectionOf(u"x", 2, Bytes(3, 1))};
     }},
    {"AOneEntry", [](HostBlockSpec& s) { s.entries = {entryOf()}; }},
    {"AEntriesWithVariableParts",
     [](HostBlockSpec& s) {
         // An entry without a variable part stands between two that have one, so the walk must
         // read the length anew for each entry.
         s.entries = {entryOf(Bytes(5, 0x55)), entryOf(), entryOf(Bytes(1000, 0x66))};
     }},
    {"AAfterAGap",
     [](HostBlockSpec& s) {
         s.gap = Bytes(20, 0x99);
         s.entries = {entryOf(Bytes(2, 0))};
     }},
    // Layout A: the first-section offset need only pass the header check.
    {"AWithFarSectionOffset",
     [](HostBlockSpec& s) {
         s.entries = {entryOf()};
         s.firstSection = 0xFFFFFFF0;
     }},
    {"HeadLonger", [](HostBlockSpec& s) { s.headLength = 100; }},
    {"SecondAndThirdAreas",
     [](HostBlockSpec& s) {
         s.secondArea = 7;
         s.thirdArea = 300;
     }},
    {"AllAreasInLayoutA",
     [](HostBlockSpec& s) {
         s.entries = {entryOf(Bytes(3, 0))};
         s.headLength = 35;
         s.secondArea = 1;
         s.thirdArea = 2;
     }},
    {"TableSize49", [](HostBlockSpec& s) { s.tableSize = 49; }},
    {"TableSizeLargerThanBlock", [](HostBlockSpec& s) { s.tableSize = 0xFFFFFFFF; }},
    {"BytesAfterTheRecords", [](HostBlockSpec& s) { s.trailer = Bytes(50, 0xEE); }},
};

INSTANTIATE_TEST_SUITE_P(Export, Layout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- empty tables ----------------------------------------------------------

struct EmptyTableCase {
    const char* name;
    std::function<void(HostBlockSpec&)> change;
};

void PrintTo(const EmptyTableCase& c, std::ostream* os) { *os << c.name; }

class EmptyTable : public ExportTest, public ::testing::WithParamInterface<EmptyTableCase> {};

// An empty result is a success. Memory output still hands over a block, which holds just the
// closing zero byte; that byte is not part of bytesWritten, so the block size is 1 and the count
// 0.
TEST_P(EmptyTable, GivesEmptyOutput) {
    HostBlockSpec spec = specWith({strong()});
    GetParam().change(spec);
    const Bytes host = buildHostBlock(spec);

    const MemoryExport memory = exportToMemory(host);
    EXPECT_EQ(memory.code, 0);
    EXPECT_TRUE(memory.blockStored);
    EXPECT_EQ(memory.blockSize, 1u);
    EXPECT_TRUE(memory.endsWithZero);
    EXPECT_EQ(memory.bytesWritten, 0u);

    // The file position is 4, the length of "keep", so ending the file there cuts nothing off and
    // the old contents must come back unchanged.
    const FileExport file = exportToFile(host, "keep", 4);
    EXPECT_EQ(file.code, 0);
    EXPECT_EQ(file.contents, "keep");
    EXPECT_EQ(file.bytesWritten, 0u);
    // With one output call allowed the export already succeeds and the file is empty, so
    // fileWriteSizes returns no sizes: nothing was passed to a write call.
    EXPECT_EQ(fileWriteSizes(host), std::vector<std::size_t>{});
}

// In the first three cases the record is still in the block behind the table; the size or the
// count alone must keep it from being exported.
const EmptyTableCase kEmptyTableCases[] = {
    {"TableSize48", [](HostBlockSpec& s) { s.tableSize = 48; }},
    {"TableSize0", [](HostBlockSpec& s) { s.tableSize = 0; }},
    {"RecordCount0", [](HostBlockSpec& s) { s.recordCount = 0; }},
    {"NoRecords", [](HostBlockSpec& s) { s.records.clear(); }},
};

INSTANTIATE_TEST_SUITE_P(Export, EmptyTable, ::testing::ValuesIn(kEmptyTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A table that holds no styles need not hold more than its size.
TEST_F(HostBlockTest, EmptyTableMayEndAfterItsSize) {
    Bytes host = buildHostBlock(specWith({}));
    // The table's start is found by counting back from the end: without records, areas or trailer
    // the block ends with the table's first kHeadStart bytes and a head of 34.
    const std::size_t table = host.size() - (ExportContainer::StyleTable::kHeadStart + 34);
    // The block now ends where the head would begin. The size of 0 written next is what stops the
    // reader there; any read of the head would run past the end and give code 1.
    host.resize(table + ExportContainer::StyleTable::kHeadStart);
    writeU32(host, table + ExportContainer::StyleTable::kTableSize, 0);
    const MemoryExport result = exportToMemory(host);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.bytesWritten, 0u);
}

// ---- nothing is read beyond the block ----------------------------------------

class Truncation : public ExportTest, public ::testing::WithParamInterface<LayoutCase> {};

// Every proper prefix of a valid block is bad host data.
TEST_P(Truncation, OfEveryLengthIsBadData) {
    // Two records joined by a based-on link, so that the cuts also fall into a record that another
    // one refers to. parentIndex counts from 1, which makes 1 the body record.
    StyleFields body;
    body.name = u"body";
    body.italic = 1;
    StyleFields child = strong();
    child.parentIndex = 1;
    HostBlockSpec spec = specWith({body, child});
    GetParam().change(spec);
    const Bytes valid = buildHostBlock(spec);
    // The whole block must export first. Otherwise a mistake in the case itself would give code 1
    // at every length and the loop would pass without showing anything.
    ASSERT_EQ(exportToMemory(valid).code, 0);

    GlobalBlock block(valid);
    for (std::size_t size = 0; size < valid.size(); ++size) {
        // Shrinking the real block, and not just a length passed along, puts the cut bytes outside
        // it. The handle has to stay the same, because the GlobalBlock object still owns it.
        HGLOBAL shortened = GlobalReAlloc(block.handle(), size, GMEM_MOVEABLE);
        ASSERT_EQ(shortened, block.handle());
        HGLOBAL out = untouchedHandle();
        std::uint32_t count = kUntouchedCount;
        // This assertion ends the loop at the first wrong length. With a success, out would hold a
        // block that nobody here frees, and each further length could add another.
        ASSERT_EQ(WF_Export(block.handle(), memoryOutput(), &out, nullptr, &count), 1) << "size " << size;
        EXPECT_EQ(out, untouchedHandle());
        EXPECT_EQ(count, kUntouchedCount);
        EXPECT_EQ(platform_testing::globalLockCount(block.handle()), 0u);
        // Put the cut bytes back for the next length.
        GlobalReAlloc(block.handle(), valid.size(), GMEM_MOVEABLE);
        auto* data = static_cast<std::uint8_t*>(GlobalLock(block.handle()));
        std::copy(valid.begin(), valid.end(), data);
        GlobalUnlock(block.handle());
    }
}

// None of these cases may add a trailer: bytes after the last record are not needed, so a block
// cut within them would still export and the rule for every prefix would not hold.
const LayoutCase kTruncationCases[] = {
    {"LayoutB",
     [](HostBlockSpec& s) {
         s.sections = {sectionOf(u"ab", 2, Bytes(5, 1)), sectionOf(u"c")};
     }},
    {"LayoutA",
     [](HostBlockSpec& s) {
         s.entries = {entryOf(Bytes(4, 2)), entryOf()};
     }},
    {"WithAreasAndAttributes",
     [](HostBlockSpec& s) {
         s.headLength = 40;
         s.secondArea = 3;
         s.thirdArea = 5;
         // The record is already bytes at this point, so the 20 extra ones are appended to it and
         // recordSize is rewritten to cover them. A cut within these zeros must then fail too,
         // though no name or property lies there.
         s.records.back().insert(s.records.back().end(), 20, 0);
         writeU32(s.records.back(), StyleRecord::kRecordSize, static_cast<std::uint32_t>(s.records.back().size()));
     }},
};

INSTANTIATE_TEST_SUITE_P(Export, Truncation, ::testing::ValuesIn(kTruncationCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadDataCase {
    const char* name;
    std::function<void(HostBlockSpec&)> change;
};

void PrintTo(const BadDataCase& c, std::ostream* os) { *os << c.name; }

class BadData : public ExportTest, public ::testing::WithParamInterface<BadDataCase> {};

// There are two records so that the second can be damaged behind a good first one. The export is
// all or nothing: even then no block is stored and the count is not touched.
TEST_P(BadData, IsCode1) {
    HostBlockSpec spec = specWith({strong(), strong()});
    GetParam().change(spec);
    const MemoryExport result = exportToMemory(buildHostBlock(spec));
    EXPECT_EQ(result.code, 1);
    EXPECT_FALSE(result.blockStored);
    EXPECT_EQ(result.bytesWritten, kUntouchedCount);
    EXPECT_EQ(result.hostLocks, 0u);
}

// Changes only the size field; the bytes of the record stay as they are, so field and contents
// disagree on purpose.
void setRecordSize(HostBlockSpec& s, std::size_t record, std::uint32_t size) {
    writeU32(s.records[record], StyleRecord::kRecordSize, size);
}

// Several cases sit right at a limit. 273 is one below the fixed part of 274. 274 + 13 leaves 13
// bytes for a name that needs 14 with its zero unit. The variable part 0xFFFFFFDC is 36 short of 2
// to the power of 32, so a 32-bit sum with 36 or a little more comes out near 0 and would look
// harmless; the length must be checked without such a wrap.
const BadDataCase kBadDataCases[] = {
    {"RecordSize0", [](HostBlockSpec& s) { setRecordSize(s, 0, 0); }},
    {"RecordSizeBelowFixedPart", [](HostBlockSpec& s) { setRecordSize(s, 0, 273); }},
    {"RecordSizeBelowFixedPartOfSkippedRecord",
     [](HostBlockSpec& s) {
         // Kind 0 keeps the record from being exported, but the walk still needs its recordSize to
         // reach the next one, so the size is checked for skipped records as well.
         writeU16(s.records[0], StyleRecord::kKind, 0);
         setRecordSize(s, 0, 100);
     }},
    {"RecordSizeBelowName", [](HostBlockSpec& s) { setRecordSize(s, 1, 274 + 13); }},
    {"NameWithoutZeroRunsPastTheLastRecord",
     [](HostBlockSpec& s) {
         s.records[1].resize(s.records[1].size() - 2);  // the zero unit
         setRecordSize(s, 1, static_cast<std::uint32_t>(s.records[1].size()));
         // Nothing stops this name: it has no zero unit, and 0xFFFF allows 32767 units. As it is
         // in the last record there is no next record to run on into, and the export fails.
         writeU16(s.records[1], StyleRecord::kNameBytes, 0xFFFF);
     }},
    {"RecordSizeBeyondBlock", [](HostBlockSpec& s) { setRecordSize(s, 1, 0xFFFFFFFF); }},
    {"RecordSizeOneByteTooMany",
     [](HostBlockSpec& s) { setRecordSize(s, 1, static_cast<std::uint32_t>(s.records[1].size() + 1)); }},
    {"MoreRecordsCountedThanPresent", [](HostBlockSpec& s) { s.recordCount = 3; }},
    {"RecordCountFarBeyond", [](HostBlockSpec& s) { s.recordCount = 0xFFFF; }},
    {"HeadLengthBeyondBlock", [](HostBlockSpec& s) { s.headLengthField = 0xFFFF; }},
    {"EntryCountBeyondBlock",
     [](HostBlockSpec& s) {
         // One entry is present and 1000 are counted, so the walk must notice on its way that it
         // leaves the block.
         s.entries = {entryOf()};
         s.entryCount = 1000;
     }},
    {"EntryVariablePartBeyondBlock",
     [](HostBlockSpec& s) { s.entries = {entryOf({}, 0xFFFFFFFF)}; }},
    {"EntryVariablePartWrapsAround",
     [](HostBlockSpec& s) { s.entries = {entryOf({}, 0xFFFFFFDC)}; }},
    {"FirstEntryBeyondBlock",
     [](HostBlockSpec& s) {
         s.entries = {entryOf()};
         s.firstEntry = 0xFFFFFFFF;
     }},
    {"SectionCountBeyondBlock", [](HostBlockSpec& s) { s.sectionCount = 500; }},
    {"SectionDataBeyondBlock", [](HostBlockSpec& s) { s.sections[0].dataLength = 0xFFFFFFFF; }},
    {"SectionNameBeyondBlock", [](HostBlockSpec& s) { s.sections[0].nameUnits = 0xFFFF; }},
    {"FirstSectionBeyondBlock", [](HostBlockSpec& s) { s.firstSection = 0xFFFFFFFF; }},
};

INSTANTIATE_TEST_SUITE_P(Export, BadData, ::testing::ValuesIn(kBadDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

// nameBytes is taken at face value, also where it says more than the record
// holds: the name ends at its zero unit or after nameBytes / 2 units, and
// without its zero it runs on into the next record as the records lie one
// after another. Only a record that is exported reads its name.
struct NameBeyondRecordCase {
    const char* name;
    std::function<void(std::vector<Bytes>&)> change;  // of records Strong, Second
    std::string css;
};

void PrintTo(const NameBeyondRecordCase& c, std::ostream* os) { *os << c.name; }

class NameBeyondRecord : public ExportTest, public ::testing::WithParamInterface<NameBeyondRecordCase> {};

// Both outputs are checked, as the name has to be read alike for each. The file starts with "kept"
// and is written from position 4, so the expected text follows those four bytes.
TEST_P(NameBeyondRecord, IsReadAsTheRecordsLie) {
    StyleFields second = strong();
    second.name = u"Second";
    HostBlockSpec spec = specWith({strong(), second});
    GetParam().change(spec.records);
    const Bytes host = buildHostBlock(spec);
    const MemoryExport memory = exportToMemory(host);
    EXPECT_EQ(memory.code, 0);
    EXPECT_EQ(memory.text, GetParam().css);
    const FileExport file = exportToFile(host, "kept", 4);
    EXPECT_EQ(file.code, 0);
    EXPECT_EQ(file.contents, "kept" + GetParam().css);
}

// Strong without its zero unit, its recordSize cut to match: the name goes
// on with the first unit of Second's recordSize, 274 + 14 = 0x120, a
// character that Windows-1252 lacks, and ends with its high unit, zero.
void dropZeroUnitOfFirst(std::vector<Bytes>& records) {
    // Two bytes fewer leave 286. recordSize has to shrink with them, or the walk would start the
    // second record two bytes late.
    records[0].resize(records[0].size() - 2);
    writeU32(records[0], StyleRecord::kRecordSize, static_cast<std::uint32_t>(records[0].size()));
}

const std::string kSecondCss = "Second {\r\n\tfont-weight: bold;\r\n}\r\n";

// In the first three cases the zero unit ends the name before the larger nameBytes does. The odd
// value 15 gives 15 / 2 = 7 units, which are the six letters and the zero.
const NameBeyondRecordCase kNameBeyondRecordCases[] = {
    {"LastRecordNameBytes65535",
     [](std::vector<Bytes>& r) { writeU16(r[1], StyleRecord::kNameBytes, 0xFFFF); }, kStrongCss + kSecondCss},
    {"LastRecordNameBytesOddBeyond",
     [](std::vector<Bytes>& r) { writeU16(r[1], StyleRecord::kNameBytes, 15); }, kStrongCss + kSecondCss},
    {"FirstRecordNameBytes65534",
     [](std::vector<Bytes>& r) { writeU16(r[0], StyleRecord::kNameBytes, 0xFFFE); }, kStrongCss + kSecondCss},
    {"UnterminatedRunsIntoTheNextRecord",
     [](std::vector<Bytes>& r) {
         dropZeroUnitOfFirst(r);
         // 0x100 allows 128 units, so the zero decides. After the six letters come the units
         // 0x0120 and 0; the first has no Windows-1252 character and is written as "?", the second
         // ends the name.
         writeU16(r[0], StyleRecord::kNameBytes, 0x100);
     },
     "Strong? {\r\n\tfont-weight: bold;\r\n}\r\n" + kSecondCss},
    {"UnterminatedEndsAfterNameBytes",
     [](std::vector<Bytes>& r) {
         dropZeroUnitOfFirst(r);
         // 12 / 2 = 6 units end the name right after its last letter, so the next record is not
         // reached although there is no zero.
         writeU16(r[0], StyleRecord::kNameBytes, 12);
     },
     kStrongCss + kSecondCss},
    {"SkippedRecordIsNotMeasured",
     [](std::vector<Bytes>& r) {
         // The same unterminated name with the largest nameBytes does no harm here, because kind 0
         // means that the name is never looked at.
         dropZeroUnitOfFirst(r);
         writeU16(r[0], StyleRecord::kKind, 0);
         writeU16(r[0], StyleRecord::kNameBytes, 0xFFFF);
     },
     kSecondCss},
};

INSTANTIATE_TEST_SUITE_P(Export, NameBeyondRecord, ::testing::ValuesIn(kNameBeyondRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A record may hold more than its fixed part and name: the walk follows
// recordSize, whatever lies in between.
TEST_F(HostBlockTest, RecordSizeLeadsToTheNextRecord) {
    StyleFields first = strong();
    // The extra bytes make the first record 274 + 14 + 37 = 325 long. The second one starts at an
    // odd distance from it, and a walk that went by the name's length would land in the 0xFF
    // bytes.
    first.attributes = Bytes(37, 0xFF);
    StyleFields second = strong();
    second.name = u"Second";
    EXPECT_EQ(exportedCss({first, second}), kStrongCss + "Second {\r\n\tfont-weight: bold;\r\n}\r\n");
}

// ---- which records are exported ----------------------------------------------

TEST_F(HostBlockTest, RecordsWithoutNameOrOfNeitherKindAreSkipped) {
    StyleFields unnamed = strong();
    unnamed.name = u"";
    StyleFields oneByteName = strong();
    // One byte is less than a UTF-16 unit, 1 / 2 = 0, so the record counts as unnamed although its
    // letters are there.
    oneByteName.nameBytes = 1;
    StyleFields neither = strong();
    neither.kind = 0;
    StyleFields kind3 = strong();
    kind3.kind = 3;
    // The only record to be exported comes last, which shows that each skipped one is stepped over
    // and does not end the walk.
    StyleFields named = strong();
    named.name = u"x";
    EXPECT_EQ(exportedCss({unnamed, oneByteName, neither, kind3, named}),
              "x {\r\n\tfont-weight: bold;\r\n}\r\n");
}

TEST_F(HostBlockTest, OnlyTheFirstNormalStyleIsSkipped) {
    // The first style must be recognised in any mix of cases. The second keeps its own spelling in
    // the selector, so the result also tells which of the two was left out.
    const std::u16string names[] = {u"[NORMAL]", u"[normal]", u"[Normal]", u"[nOrMaL]"};
    for (const std::u16string& name : names) {
        StyleFields first = strong();
        first.name = name;
        StyleFields second = strong();
        second.name = u"[Normal]";
        EXPECT_EQ(exportedCss({first, second}), "[Normal] {\r\n\tfont-weight: bold;\r\n}\r\n");
    }
}

// A skipped record does not count as the normal style.
TEST_F(HostBlockTest, NormalStyleOfNeitherKindLeavesTheNextOneSkipped) {
    StyleFields neither = strong();
    neither.name = u"[NORMAL]";
    neither.kind = 0;
    StyleFields normal = strong();
    normal.name = u"[NORMAL]";
    StyleFields later = strong();
    later.name = u"[NORMAL]";
    EXPECT_EQ(exportedCss({neither, normal, later}), "[NORMAL] {\r\n\tfont-weight: bold;\r\n}\r\n");
}

TEST_F(HostBlockTest, NamesCloseToNormalAreExported) {
    // A space more, no brackets, a missing bracket, and an accented letter: ignoring case must not
    // go as far as taking U+00D3 for a plain O.
    for (const std::u16string& name : {std::u16string(u"[NORMAL] "), std::u16string(u"NORMAL"),
                                       std::u16string(u"[NORMAL"), std::u16string(u"[N\u00D3RMAL]")}) {
        StyleFields style = strong();
        style.name = name;
        const std::string css = exportedCss({style});
        EXPECT_FALSE(css.empty()) << css;
    }
}

// The normal-style test reads the name up to its zero unit, whatever
// nameBytes says beyond the 9 it asks for; the selector of an exported
// record still ends after nameBytes / 2 units.
struct NormalNameCase {
    const char* name;
    std::u16string units;
    // Set apart from the length of units, so that a case can make the field say less than the
    // record holds.
    std::uint16_t nameBytes;
    const char* exportedAs;  // nullptr: skipped as the normal style
};

void PrintTo(const NormalNameCase& c, std::ostream* os) { *os << c.name; }

class NormalName : public ExportTest, public ::testing::WithParamInterface<NormalNameCase> {};

TEST_P(NormalName, IsReadUpToItsZeroUnit) {
    StyleFields normal = strong();
    normal.name = GetParam().units;
    normal.nameBytes = GetParam().nameBytes;
    // This style is exported in every case. It proves that the walk goes on after the first
    // record, whether that one was skipped or written.
    StyleFields named = strong();
    named.name = u"y";
    const std::string expected =
        (GetParam().exportedAs == nullptr ? std::string() : ruleText(GetParam().exportedAs, {"font-weight: bold"})) +
        ruleText("y", {"font-weight: bold"});
    EXPECT_EQ(exportedCss({normal, named}), expected);
}

// 9 is the smallest nameBytes for which the comparison is made. With 8 it is not, and the selector
// gets 8 / 2 = 4 units, "[NOR". With "[NORMAL]X" and 16 the comparison reads on to the X and
// fails, while the selector stops after 8 units, so a style called "[NORMAL]" is exported. The
// last case passes the length 10 to the string, because without it the text would end at the
// embedded zero.
const NormalNameCase kNormalNameCases[] = {
    {"Whole", u"[NORMAL]", 18, nullptr},
    {"NameBytesWithoutTheZero", u"[NORMAL]", 16, nullptr},
    {"NameBytes9", u"[NORMAL]", 9, nullptr},
    {"NameBytes8NotTested", u"[NORMAL]", 8, "[NOR"},
    {"MoreUnitsBeyondNameBytes", u"[NORMAL]X", 16, "[NORMAL]"},
    {"ZeroWithinNameBytes", std::u16string(u"[NORMAL]\0X", 10), 20, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Export, NormalName, ::testing::ValuesIn(kNormalNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name without a zero unit in its record runs on into the next record as
// the records lie one after another; the last record's name ends with the
// table.
TEST_F(HostBlockTest, NormalNameWithoutZeroRunsOnIntoTheNextRecord) {
    StyleFields normal = strong();
    normal.name = u"[NORMAL]";
    Bytes unterminated = buildStyleRecord(normal);
    unterminated.resize(unterminated.size() - 2);  // drop the zero unit
    writeU32(unterminated, StyleRecord::kRecordSize, static_cast<std::uint32_t>(unterminated.size()));
    writeU16(unterminated, StyleRecord::kNameBytes, 16);
    StyleFields named = strong();
    named.name = u"y";  // its recordSize, 278 = 0x116, continues the name

    HostBlockSpec spec;
    // The comparison reads 0x0116 after the closing bracket, finds a longer name and does not take
    // the record for the normal style. The selector is held to 16 / 2 = 8 units and so still comes
    // out as "[NORMAL]".
    spec.records = {unterminated, buildStyleRecord(named)};
    EXPECT_EQ(exportToMemory(buildHostBlock(spec)).text,
              ruleText("[NORMAL]", {"font-weight: bold"}) + ruleText("y", {"font-weight: bold"}));

    // The same bytes at the end of the table have nothing to run on into, so the name is exactly
    // "[NORMAL]" and the record is skipped. The order of the records alone makes the difference.
    spec.records = {buildStyleRecord(named), unterminated};
    EXPECT_EQ(exportToMemory(buildHostBlock(spec)).text, ruleText("y", {"font-weight: bold"}));
}

TEST_F(HostBlockTest, HostBlockIsNeitherChangedNorLeftLocked) {
    StyleFields parent = strong();
    parent.name = u"Parent";
    StyleFields child = strong();
    // Counted from 1, this is Parent, the second record. The link makes the export combine two
    // records, which is where writing into the host's bytes would be tempting.
    child.parentIndex = 2;
    const Bytes host = hostBlockOf({strong(), parent, child});
    GlobalBlock block(host);
    HGLOBAL out = untouchedHandle();
    ASSERT_EQ(WF_Export(block.handle(), memoryOutput(), &out, nullptr, nullptr), 0);
    // The returned block belongs to the caller; if it stayed, the leak check after the test would
    // fail.
    GlobalFree(out);
    EXPECT_EQ(globalBlockBytes(block.handle()), host);
    EXPECT_EQ(platform_testing::globalLockCount(block.handle()), 0u);
}

// Linear cost is not timed here; this only shows that a table of many
// records with based-on links to far-away records exports correctly.
TEST_F(HostBlockTest, ManyRecordsWithParents) {
    std::vector<StyleFields> styles;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        StyleFields style = strong();
        const std::string name = "s" + std::to_string(i);
        style.name = std::u16string(name.begin(), name.end());
        style.fontWeight = static_cast<std::uint16_t>(i % 2 == 0 ? 700 : 400);
        // The links run from 2 to 3000, so none leads to the first record, the only one without a
        // parent, and every chain goes round in a loop. For i = 2499 it is 2 + 17493 % 2999 =
        // 2500, the record itself. The export must therefore come to an end on such loops too.
        style.parentIndex = static_cast<std::int16_t>(i == 0 ? 0 : 2 + (i * 7) % 2999);
        styles.push_back(style);
    }
    const MemoryExport result = exportToMemory(hostBlockOf(styles));
    EXPECT_EQ(result.code, 0);
    // The count leaves out the closing zero byte, which exportToMemory has already taken off the
    // text.
    EXPECT_EQ(result.bytesWritten, result.text.size());
}

}  // namespace
}  // namespace cssfilter::test_support
