// Host style data decoded for display: the records library reads the
// container and the records (records/host_records.h); this adds each
// field's name, offset and text in human units, and the notes on what
// export would refuse.
#include "tools/hostblock/decoded_block.h"

#include "hostdata/export_container.h"
#include "hostdata/importer_block.h"
#include "records/host_records.h"
#include "records/utf16_text.h"
#include "tools/hostblock/decoded_parts.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::hostblock {
namespace {

namespace Header = ExportContainer::Header;
namespace Entry = ExportContainer::LeadingEntry;
namespace Section = ExportContainer::Section;
namespace Table = ExportContainer::StyleTable;

// For fields that have no unit: the readable text is simply the raw value in decimal, so both
// always agree.
DecodedField plainField(std::string name, std::size_t offset, std::int64_t value) {
    return integerField(std::move(name), offset, value, std::to_string(value));
}

// Reads importerHeader without testing it, so the caller must have checked that it is present. The
// block starts at the first byte of the data, which is why the layout constants serve directly as
// offsets.
void addImporterHeader(const records::HostRecords& read, DecodedBlock& out) {
    const records::ImporterHeader& header = *read.importerHeader;
    out.header.push_back(plainField("totalBytes", ImporterBlock::kTotalBytes, header.totalBytes));
    out.header.push_back(plainField("headerBytes", ImporterBlock::kHeaderSize, header.headerBytes));
    out.header.push_back(plainField("recordCount", ImporterBlock::kRecordCount, header.recordCount));
    // Both bounds matter: a totalBytes too small to cover its own header gets no note, and the
    // second test keeps the subtraction from going below zero. With 520 bytes of data and a
    // totalBytes of 500 the note speaks of 20 bytes.
    if (header.totalBytes >= ImporterBlock::kHeaderBytes && header.totalBytes < read.dataBytes) {
        out.notes.push_back(std::to_string(read.dataBytes - header.totalBytes) +
                            " bytes after totalBytes are not part of the block");
    }
}

void addContainerHeader(const records::HostRecords& read, DecodedBlock& out) {
    const records::ContainerHeader& header = *read.containerHeader;
    out.header.push_back(plainField("version", Header::kVersion, header.version));
    out.header.push_back(plainField("sectionCount", Header::kSectionCount, header.sectionCount));
    out.header.push_back(plainField("firstSection", Header::kFirstSection, header.firstSection));
    out.header.push_back(plainField("entryCount", Header::kEntryCount, header.entryCount));
    out.header.push_back(plainField("firstEntry", Header::kFirstEntry, header.firstEntry));
    out.layout = header.layout();
    // Version decides the error number before anything else: above 1800 gives 10, every other
    // refused header gives 1. A version of 1900 with no sections is therefore reported as error
    // 10, and a version of 899 as error 1.
    if (!header.exportAccepts()) {
        out.notes.push_back(std::string("export refuses this header (version 900 to 1800, a section count above 0 "
                                        "and a first section at 14 or more): error ") +
                            (header.version > 1800 ? "10" : "1"));
    }
    // Tested apart from the header's own values, so one block can carry this note and the one
    // above together.
    if (read.dataBytes == Header::kBytes) out.notes.push_back("export refuses a block of 14 bytes or less: error 1");
}

void addItems(const records::HostRecords& read, DecodedBlock& out) {
    for (const records::LeadingEntryItem& entry : read.entries) {
        out.items.push_back(
            {"entry", entry.offset, {plainField("variableLength", entry.offset + Entry::kVariableLength, entry.variableLength)}});
    }
    // Counts from 1 and includes accepted sections, so the number in a note is the section's place
    // in the container: if only the third is refused, the note says section 3.
    std::size_t number = 0;
    for (const records::SectionItem& section : read.sections) {
        ++number;
        const std::size_t at = section.offset;
        const std::string name = records::utf16ToUtf8(section.name);
        // The offset of dataLength comes from the record and not from a Section constant, because
        // the name before it varies in length. The name's raw value is the plain UTF-8 text; only
        // the readable form is quoted.
        out.items.push_back({"section", at,
                             {plainField("nameUnits", at + Section::kNameUnits, section.nameUnits),
                              plainField("kind", at + Section::kKind, section.kind),
                              plainField("field4", at + Section::kField4, section.field4),
                              {"name", at + Section::kName, name, quoted(name)},
                              plainField("dataLength", section.dataLengthOffset, section.dataLength)}});
        if (section.kind != Section::kStyleKind) {
            out.notes.push_back("export refuses section " + std::to_string(number) + ": its kind is " +
                                std::to_string(section.kind) + ", not 2: error 1");
        }
    }
}

void addStyleTable(const records::HostRecords& read, DecodedBlock& out) {
    // Copied before the early returns, so a table that was located but not read still shows where
    // it is.
    out.styleTableOffset = read.styleTableOffset;
    if (!read.styleTableOffset || !read.styleTable) return;
    const std::size_t table = *read.styleTableOffset;
    const records::StyleTableItem& item = *read.styleTable;
    out.styleTable.push_back(plainField("tableSize", table + Table::kTableSize, item.tableSize));
    if (item.tableSize <= Table::kLargestEmptySize) {
        out.notes.push_back("the style table's size is 48 or less: it holds no styles");
        return;
    }
    // A table whose areas were not read shows tableSize alone.
    if (!item.areas) return;
    const records::StyleTableAreas& areas = *item.areas;
    out.styleTable.push_back(plainField("headLength", table + Table::kHeadLength, areas.headLength));
    out.styleTable.push_back(plainField("secondAreaLength", table + Table::kSecondAreaLength, areas.secondAreaLength));
    out.styleTable.push_back(plainField("thirdAreaLength", table + Table::kThirdAreaLength, areas.thirdAreaLength));
    out.styleTable.push_back(plainField("recordCount", table + Table::kRecordCount, areas.recordCount));
    // The position of the first style record, not a number stored in the table: offset and value
    // are the same, so a first record at byte 400 shows 400 for both.
    out.styleTable.push_back(
        plainField("firstRecord", areas.firstRecord, static_cast<std::int64_t>(areas.firstRecord)));
}

// parentIndex reads better with the name of the style it points to.
void nameParents(DecodedBlock& block) {
    for (DecodedStyle& style : block.styles) {
        for (DecodedField& field : style.fields) {
            if (field.name != "parentIndex") continue;
            // Zero must be caught before the lookup, since parentOf returns null for it too and it
            // would read as a missing style. Only the readable text is replaced; the raw index
            // stays. An index of 3 becomes 3 followed by the third style's name.
            if (style.parentIndex == 0) {
                field.readable = "0 (none)";
            } else if (const DecodedStyle* parent = parentOf(block, style)) {
                field.readable = std::to_string(style.parentIndex) + " (" + quoted(parent->name) + ")";
            } else {
                field.readable = std::to_string(style.parentIndex) + " (no such style)";
            }
        }
    }
}

}  // namespace

DecodedBlock decodeHostData(ConstBytes data) {
    const records::HostRecords read = records::readHostData(data);
    DecodedBlock out{};
    out.kind = read.kind;
    out.dataBytes = read.dataBytes;
    if (read.importerHeader) addImporterHeader(read, out);
    if (read.containerHeader) addContainerHeader(read, out);
    addItems(read, out);
    addStyleTable(read, out);
    // Numbers run from 1 in record order, the same counting parentIndex uses, so no style may be
    // skipped or reordered here.
    for (std::size_t i = 0; i < read.styles.size(); ++i) out.styles.push_back(decodedStyle(read.styles[i], i + 1));
    out.error = read.error;
    // Has to wait until all styles are in place, because a parent may come later in the records
    // than the style that refers to it.
    nameParents(out);
    return out;
}

// The result points into block.styles and is good only while that vector is unchanged. A style can
// name itself as parent, so a caller that follows parents upward must bound the walk.
const DecodedStyle* parentOf(const DecodedBlock& block, const DecodedStyle& style) {
    // The test for values below 1 comes first, so a negative index never reaches the unsigned
    // cast. With three styles, 3 gives the last one, while 4, 0 and -1 give null.
    if (style.parentIndex < 1 || static_cast<std::size_t>(style.parentIndex) > block.styles.size()) return nullptr;
    return &block.styles[static_cast<std::size_t>(style.parentIndex) - 1];
}

}  // namespace cssfilter::hostblock
