// The two containers of style records: the importer's block (a 12-byte
// header, then the records) and the export container (a 14-byte header,
// leading entries or sections, a style table, then the records). Both walks
// stop at the first thing that does not fit and keep what came before.
#include <algorithm>

#include "hostdata/export_container.h"
#include "hostdata/host_versions.h"
#include "hostdata/importer_block.h"
#include "records/host_records.h"
#include "records/record_walk.h"
#include "records/utf16_text.h"

namespace cssfilter::records {
namespace {

namespace Header = ExportContainer::Header;
namespace Entry = ExportContainer::LeadingEntry;
namespace Section = ExportContainer::Section;
namespace Table = ExportContainer::StyleTable;
using Code = RecordsErrorCode;

// Words the "found" half of a truncation error. With 100 bytes of data and an offset of 90 it says
// 10 bytes; an offset past the end gives 0 and not a wrapped difference.
std::string bytesLeft(std::size_t size, std::size_t at) {
    return std::to_string(at < size ? size - at : 0) + " bytes before the data ends at byte " + std::to_string(size);
}

// An offset read from the data must lead into it; otherwise the field that
// gave the offset is where the data stops making sense.
void checkStart(std::size_t start, std::size_t size, std::size_t field, const std::string& what) {
    // A start equal to the size passes, because a list of no items may sit at the very end.
    // Reading an item there fails later in that item's own check.
    if (start <= size) return;
    throw RecordsError(Code::BadOffset, field, what + " to start within the data's " + std::to_string(size) + " bytes",
                       "an offset of " + std::to_string(start));
}

// Each record's recordSize gives the start of the next: from 12, sizes of 300 and 280 lead to 312
// and then 592. readStyleRecord appends to out.styles, and the step reads the size from that new
// last element. If a record throws, the earlier ones stay in `out`.
void walkRecords(ConstBytes data, std::size_t first, std::size_t count, const Bound& bound, HostRecords& out) {
    std::size_t at = first;
    for (std::size_t number = 1; number <= count; ++number) {
        readStyleRecord(data, at, bound, number, out.styles);
        at += out.styles.back().fields.recordSize;
    }
}

// ---- importer block

void readImporterBlock(ConstBytes data, HostRecords& out) {
    // classifyHostData needs only 8 bytes to choose this reader, so data of 8 to 11 bytes arrives
    // here and is refused.
    if (data.size() < ImporterBlock::kHeaderBytes) {
        throw RecordsError(Code::Truncated, 0, "a 12-byte importer block header", bytesLeft(data.size(), 0));
    }
    // The header is stored before its values are checked, so a caller still sees them beside the
    // error. headerBytes needs no check, since this reader is chosen only when it is 12.
    ImporterHeader& header = out.importerHeader.emplace();
    header.totalBytes = readU32(data, ImporterBlock::kTotalBytes);
    header.headerBytes = readU32(data, ImporterBlock::kHeaderSize);
    header.recordCount = readU32(data, ImporterBlock::kRecordCount);
    const std::uint32_t totalBytes = header.totalBytes;
    if (totalBytes < ImporterBlock::kHeaderBytes) {
        throw RecordsError(Code::BadSize, ImporterBlock::kTotalBytes, "totalBytes of at least 12",
                           std::to_string(totalBytes));
    }
    // Records may run up to totalBytes or the end of the data, whichever comes first. The text
    // goes with the limit so that an error can say which of the two was hit.
    Bound bound{totalBytes, "the block's end at byte " + std::to_string(totalBytes) + " (totalBytes)"};
    if (totalBytes > data.size()) {
        bound = {data.size(), "the data's end at byte " + std::to_string(data.size()) + " (totalBytes says " +
                                  std::to_string(totalBytes) + ")"};
    }
    // The walk runs even when the data is shorter than totalBytes, so that the whole records in a
    // cut block are kept. A record that fails in the walk is reported in place of the two errors
    // below.
    walkRecords(data, ImporterBlock::kHeaderBytes, header.recordCount, bound, out);

    // Where the last record stopped, or the end of the header if the count is 0.
    const std::size_t end = out.styles.empty() ? ImporterBlock::kHeaderBytes
                                               : out.styles.back().offset + out.styles.back().fields.recordSize;
    // Has to precede the comparison of ends: in a cut block the records may stop early merely
    // because data is missing, and truncation is the truer report.
    if (totalBytes > data.size()) {
        throw RecordsError(Code::Truncated, data.size(), "a block of " + std::to_string(totalBytes) + " bytes (totalBytes)",
                           "only " + std::to_string(data.size()) + " bytes of data");
    }
    // The records must fill the block exactly. With totalBytes 612 and a single record of 500
    // bytes, the end is 512 and the error names 100 more bytes. A block of 12 bytes with no
    // records passes.
    if (end != totalBytes) {
        throw RecordsError(Code::BadSize, end,
                           "the block's end (totalBytes " + std::to_string(totalBytes) + ") after record " +
                               std::to_string(header.recordCount),
                           std::to_string(totalBytes - end) + " more bytes");
    }
}

// ---- export container

void readContainerHeader(ConstBytes data, HostRecords& out) {
    if (data.size() < Header::kBytes) {
        throw RecordsError(Code::Truncated, 0, "a 14-byte container header", bytesLeft(data.size(), 0));
    }
    // The fields are stored as read. Whether the version and the section values suit the export is
    // a separate question, answered by exportAccepts, and does not stop the reading.
    ContainerHeader& header = out.containerHeader.emplace();
    header.version = readU16(data, Header::kVersion);
    header.sectionCount = readU16(data, Header::kSectionCount);
    header.firstSection = readU32(data, Header::kFirstSection);
    header.entryCount = readU16(data, Header::kEntryCount);
    header.firstEntry = readU32(data, Header::kFirstEntry);
}

// Returns the offset just after the last entry, where the style table starts. An entry at 14 with
// a variable length of 10 ends at 14 + 36 + 10 = 60; with no entries the table starts at
// firstEntry itself.
std::size_t stepOverEntries(ConstBytes data, HostRecords& out) {
    std::size_t at = out.containerHeader->firstEntry;
    const std::uint16_t count = out.containerHeader->entryCount;
    checkStart(at, data.size(), Header::kFirstEntry, "the first leading entry");
    for (std::size_t i = 1; i <= count; ++i) {
        if (!fitsIn(data.size(), at, Entry::kFixedBytes)) {
            throw RecordsError(Code::Truncated, at, "leading entry " + std::to_string(i) + " of 36 bytes",
                               bytesLeft(data.size(), at));
        }
        const std::uint32_t length = readU32(data, at + Entry::kVariableLength);
        // Two checks, not one of their sum: 36 + length wraps in a 32-bit size_t.
        if (!fitsIn(data.size(), at + Entry::kFixedBytes, length)) {
            throw RecordsError(Code::Truncated, at + Entry::kVariableLength,
                               "leading entry " + std::to_string(i) + " of 36 + " + std::to_string(length) + " bytes",
                               bytesLeft(data.size(), at));
        }
        // Reached only when the entry lies wholly inside the data, so `at` cannot step past its
        // end.
        out.entries.push_back({at, length});
        at += Entry::kFixedBytes + length;
    }
    return at;
}

// Walks sections made of a 6-byte head, a name of 2 bytes per unit, a 4-byte data length and the
// data, and returns the offset after the last one. Each length is checked before what it covers is
// read. For a section at 14 with an empty name and no data, the data length is at 20 and the style
// table starts at 24.
std::size_t stepOverSections(ConstBytes data, HostRecords& out) {
    std::size_t at = out.containerHeader->firstSection;
    const std::uint16_t count = out.containerHeader->sectionCount;
    checkStart(at, data.size(), Header::kFirstSection, "the first section");
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string what = "section " + std::to_string(i);
        if (!fitsIn(data.size(), at, Section::kHeadBytes)) {
            throw RecordsError(Code::Truncated, at, what + " with its 6-byte head", bytesLeft(data.size(), at));
        }
        SectionItem section;
        section.offset = at;
        section.nameUnits = readU16(data, at + Section::kNameUnits);
        section.kind = readU16(data, at + Section::kKind);
        section.field4 = readU16(data, at + Section::kField4);
        // The data length has no fixed place: it follows the name, so it can be located only once
        // nameUnits is known.
        section.dataLengthOffset = at + Section::kName + 2u * section.nameUnits;
        if (!fitsIn(data.size(), section.dataLengthOffset, Section::kDataLengthBytes)) {
            throw RecordsError(Code::Truncated, at,
                               what + " with a name of " + std::to_string(section.nameUnits) +
                                   " units and its data length",
                               bytesLeft(data.size(), at));
        }
        section.dataLength = readU32(data, section.dataLengthOffset);
        const std::size_t dataAt = section.dataLengthOffset + Section::kDataLengthBytes;
        if (!fitsIn(data.size(), dataAt, section.dataLength)) {
            throw RecordsError(Code::Truncated, section.dataLengthOffset,
                               what + " data of " + std::to_string(section.dataLength) + " bytes",
                               bytesLeft(data.size(), dataAt));
        }
        section.name = readUtf16(data, at + Section::kName, section.nameUnits);
        out.sections.push_back(std::move(section));
        // `section` has been moved from, so the length is taken from the stored element.
        at = dataAt + out.sections.back().dataLength;
    }
    return at;
}

void readStyleTable(ConstBytes data, std::size_t table, HostRecords& out) {
    // Noted before the checks, so that the place of the table is known even when reading it fails.
    out.styleTableOffset = table;
    if (!fitsIn(data.size(), table, Table::kTableSize + 4)) {
        throw RecordsError(Code::Truncated, table, "a style table with its size at table offset 4",
                           bytesLeft(data.size(), table));
    }
    StyleTableItem& item = out.styleTable.emplace();
    item.tableSize = readU32(data, table + Table::kTableSize);
    // A table this small has no head or records to read. It is a normal end without an error, and
    // `areas` stays empty to show it.
    if (item.tableSize <= Table::kLargestEmptySize) return;
    // Checked only now because an empty table may be shorter than 42 bytes.
    if (!fitsIn(data.size(), table, Table::kFieldsEnd)) {
        throw RecordsError(Code::Truncated, table, "a style table head reaching table offset 42 (the record count at 40)",
                           bytesLeft(data.size(), table));
    }
    StyleTableAreas& areas = item.areas.emplace();
    areas.headLength = readU16(data, table + Table::kHeadLength);
    areas.secondAreaLength = readU16(data, table + Table::kSecondAreaLength);
    areas.thirdAreaLength = readU16(data, table + Table::kThirdAreaLength);
    areas.recordCount = readU16(data, table + Table::kRecordCount);
    // The lengths of the head and the two areas are added from table offset 8. For a table at 24
    // with a head of 34 and empty areas, the first record is at 24 + 8 + 34 = 66.
    areas.firstRecord = table + Table::kHeadStart + areas.headLength + areas.secondAreaLength + areas.thirdAreaLength;
    checkStart(areas.firstRecord, data.size(), table + Table::kHeadLength,
               "the first style record (after the head and the two areas)");
    // The limit is the end of the data and not tableSize, and bytes after the last record are no
    // error here, unlike in an importer block.
    walkRecords(data, areas.firstRecord, areas.recordCount,
                {data.size(), "the data's end at byte " + std::to_string(data.size())}, out);
}

void readExportContainer(ConstBytes data, HostRecords& out) {
    readContainerHeader(data, out);
    // Layout A has leading entries and any other has sections, so only one of the two lists is
    // filled. Either walk ends where the style table begins.
    const std::size_t table =
        out.containerHeader->layout() == 'A' ? stepOverEntries(data, out) : stepOverSections(data, out);
    readStyleTable(data, table, out);
}

}  // namespace

// Judges the header values alone; it says nothing about whether the rest of the container could be
// read.
bool ContainerHeader::exportAccepts() const {
    return version >= kLowestHostVersion && version <= kHighestHostVersion && sectionCount != 0 &&
           firstSection >= Header::kSmallestSectionOffset;
}

HostRecords readHostData(ConstBytes data) {
    // Declared outside the try block, so what was read before a failure is returned together with
    // the error.
    HostRecords out;
    out.kind = classifyHostData(data);
    out.dataBytes = data.size();
    try {
        if (out.kind == HostDataKind::ImporterBlock) {
            readImporterBlock(data, out);
        } else {
            readExportContainer(data, out);
        }
    } catch (const RecordsError& e) {
        // Only RecordsError becomes part of the result. Others, such as std::bad_alloc, pass on to
        // the caller.
        out.error = e;
    }
    return out;
}

const StyleEntry* parentOf(const HostRecords& records, const StyleEntry& style) {
    // parentIndex counts from 1, so 1 means styles[0]. Zero, negative values and numbers past the
    // styles read give null, which also covers a parent lost behind a read error. The sign is
    // tested before the cast, which would turn a negative index into a huge one.
    const std::int16_t index = style.fields.parentIndex;
    if (index < 1 || static_cast<std::size_t>(index) > records.styles.size()) return nullptr;
    return &records.styles[static_cast<std::size_t>(index) - 1];
}

}  // namespace cssfilter::records
