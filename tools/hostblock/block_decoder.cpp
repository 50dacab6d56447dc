// The two containers of style records: the importer's block (a 12-byte
// header, then the records) and the export container (a 14-byte header,
// leading entries or sections, a style table, then the records). Both walks
// stop at the first thing that does not fit and keep what came before.
#include <algorithm>

#include "hostdata/export_container.h"
#include "hostdata/importer_block.h"
#include "tools/hostblock/decoded_block.h"
#include "tools/hostblock/record_walk.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::hostblock {
namespace {

namespace Header = ExportContainer::Header;
namespace Entry = ExportContainer::LeadingEntry;
namespace Section = ExportContainer::Section;
namespace Table = ExportContainer::StyleTable;

const DecodedStyle* findStyle(const DecodedBlock& block, std::int16_t index) {
    // Styles are numbered from 1, so 0 and negative numbers match nothing. The test also keeps a
    // negative index from turning into a huge one in the cast below.
    if (index < 1) return nullptr;
    // Searches by the number stored in the style, not by its place in the list. The result points
    // into block.styles and is good only while that list does not change.
    auto it = std::find_if(block.styles.begin(), block.styles.end(),
                           [index](const DecodedStyle& s) { return s.index == static_cast<std::size_t>(index); });
    return it == block.styles.end() ? nullptr : &*it;
}

DecodedField plainField(std::string name, std::size_t offset, std::int64_t value) {
    return integerField(std::move(name), offset, value, std::to_string(value));
}

std::string bytesLeft(std::size_t size, std::size_t at) {
    // When at lies at or beyond the end this says 0 bytes, where a plain subtraction would wrap to
    // a huge number.
    return std::to_string(at < size ? size - at : 0) + " bytes before the data ends at byte " + std::to_string(size);
}

// An offset read from the data must lead into it; otherwise the field that
// gave the offset is where the data stops making sense.
void checkStart(std::size_t start, std::size_t size, std::size_t field, const std::string& what) {
    // A start equal to the size passes, as an empty rest is still a place in the data. Reads from
    // there have to pass their own fitsIn test.
    if (start <= size) return;
    throw DecodeError(field, what + " to start within the data's " + std::to_string(size) + " bytes",
                      "an offset of " + std::to_string(start));
}

// Decodes count records that lie end to end, numbering them from 1, the numbers by which
// parentIndex finds them. A record that does not fit ends the walk with an exception, and the
// styles already in out stay there.
void walkRecords(ConstBytes data, std::size_t first, std::size_t count, const Bound& bound, DecodedBlock& out) {
    std::size_t at = first;
    for (std::size_t i = 1; i <= count; ++i) {
        decodeStyleRecord(data, at, bound, i, out.styles);
        // The next start comes from the record just added, so this relies on decodeStyleRecord
        // leaving it at the back of the list.
        at += out.styles.back().recordSize;
    }
}

// ---- importer block

void decodeImporterBlock(ConstBytes data, DecodedBlock& out) {
    // The header reads below have no tests of their own and depend on this one.
    if (data.size() < ImporterBlock::kHeaderBytes) {
        throw DecodeError(0, "a 12-byte importer block header", bytesLeft(data.size(), 0));
    }
    const std::uint32_t totalBytes = readU32(data, ImporterBlock::kTotalBytes);
    const std::uint32_t recordCount = readU32(data, ImporterBlock::kRecordCount);
    // The header fields are stored before they are judged, so a block with a wrong size still
    // shows what its header says.
    out.header.push_back(plainField("totalBytes", ImporterBlock::kTotalBytes, totalBytes));
    out.header.push_back(plainField("headerBytes", ImporterBlock::kHeaderSize, readU32(data, ImporterBlock::kHeaderSize)));
    out.header.push_back(plainField("recordCount", ImporterBlock::kRecordCount, recordCount));
    // Below 12 the block would end inside its own header, and the subtraction in the last check
    // could wrap.
    if (totalBytes < ImporterBlock::kHeaderBytes) {
        throw DecodeError(ImporterBlock::kTotalBytes, "totalBytes of at least 12", std::to_string(totalBytes));
    }
    // The records are held to the nearer of two ends, the one the header gives and the one of the
    // data, and the text says which it was. With 100 bytes of data, a totalBytes of 120 gives a
    // bound of 100, while a totalBytes of 80 gives 80 and a note about 20 bytes left over.
    Bound bound{totalBytes, "the block's end at byte " + std::to_string(totalBytes) + " (totalBytes)"};
    if (totalBytes > data.size()) {
        bound = {data.size(), "the data's end at byte " + std::to_string(data.size()) + " (totalBytes says " +
                                  std::to_string(totalBytes) + ")"};
    } else if (totalBytes < data.size()) {
        out.notes.push_back(std::to_string(data.size() - totalBytes) + " bytes after totalBytes are not part of the block");
    }
    walkRecords(data, ImporterBlock::kHeaderBytes, recordCount, bound, out);

    // With no records the block should end right after its header.
    const std::size_t end = out.styles.empty() ? ImporterBlock::kHeaderBytes
                                               : out.styles.back().offset + out.styles.back().recordSize;
    // Checked after the walk on purpose in this order: the records that are there get decoded
    // first, and an error inside one of them is reported in place of this more general one.
    if (totalBytes > data.size()) {
        throw DecodeError(data.size(), "a block of " + std::to_string(totalBytes) + " bytes (totalBytes)",
                          "only " + std::to_string(data.size()) + " bytes of data");
    }
    // The records must fill the block exactly. If totalBytes is 100 and the last record ends at
    // 92, the error points to byte 92 and speaks of 8 more bytes.
    if (end != totalBytes) {
        throw DecodeError(end, "the block's end (totalBytes " + std::to_string(totalBytes) + ") after record " +
                                   std::to_string(recordCount),
                          std::to_string(totalBytes - end) + " more bytes");
    }
}

// ---- export container

void decodeContainerHeader(ConstBytes data, DecodedBlock& out) {
    if (data.size() < Header::kBytes) {
        throw DecodeError(0, "a 14-byte container header", bytesLeft(data.size(), 0));
    }
    const std::uint16_t version = readU16(data, Header::kVersion);
    const std::uint16_t sections = readU16(data, Header::kSectionCount);
    const std::uint32_t firstSection = readU32(data, Header::kFirstSection);
    const std::uint16_t entries = readU16(data, Header::kEntryCount);
    out.header.push_back(plainField("version", Header::kVersion, version));
    out.header.push_back(plainField("sectionCount", Header::kSectionCount, sections));
    out.header.push_back(plainField("firstSection", Header::kFirstSection, firstSection));
    out.header.push_back(plainField("entryCount", Header::kEntryCount, entries));
    out.header.push_back(plainField("firstEntry", Header::kFirstEntry, readU32(data, Header::kFirstEntry)));
    // The entry count alone decides the layout: leading entries make it A, none make it B.
    // decodeExportContainer picks its walk by this letter, so the header has to be decoded first.
    out.layout = entries != 0 ? 'A' : 'B';

    // A header that export would refuse gets a note, not an exception, so that the rest can still
    // be looked at.
    const bool badHeader = version < 900 || version > 1800 || sections == 0 ||
                           firstSection < Header::kSmallestSectionOffset;
    if (badHeader) {
        out.notes.push_back(std::string("export refuses this header (version 900 to 1800, a section count above 0 "
                                        "and a first section at 14 or more): error ") +
                            (version > 1800 ? "10" : "1"));
    }
    // Shorter data has already thrown above, so only exactly 14 bytes are left to note here.
    if (data.size() == Header::kBytes) out.notes.push_back("export refuses a block of 14 bytes or less: error 1");
}

std::size_t stepOverEntries(ConstBytes data, DecodedBlock& out) {
    // Steps from entry to entry and returns the offset behind the last one, which is where the
    // style table is expected.
    std::size_t at = readU32(data, Header::kFirstEntry);
    const std::uint16_t count = readU16(data, Header::kEntryCount);
    checkStart(at, data.size(), Header::kFirstEntry, "the first leading entry");
    for (std::size_t i = 1; i <= count; ++i) {
        // The fixed part has to fit before the length inside it can be read; the whole entry is
        // tested after that.
        if (!fitsIn(data.size(), at, Entry::kFixedBytes)) {
            throw DecodeError(at, "leading entry " + std::to_string(i) + " of 36 bytes", bytesLeft(data.size(), at));
        }
        const std::uint32_t length = readU32(data, at + Entry::kVariableLength);
        // The length is widened before the addition, so that where size_t has 64 bits a length
        // near the 32-bit limit cannot wrap into a small sum and pass.
        if (!fitsIn(data.size(), at, Entry::kFixedBytes + std::size_t{length})) {
            throw DecodeError(at + Entry::kVariableLength,
                              "leading entry " + std::to_string(i) + " of 36 + " + std::to_string(length) + " bytes",
                              bytesLeft(data.size(), at));
        }
        // Only the length is decoded; the other bytes of an entry are stepped over.
        out.items.push_back({"entry", at, {plainField("variableLength", at + Entry::kVariableLength, length)}});
        // An entry at byte 14 with a variable length of 10 puts the next one at 14 + 36 + 10 = 60.
        at += Entry::kFixedBytes + length;
    }
    return at;
}

std::size_t stepOverSections(ConstBytes data, DecodedBlock& out) {
    // The same kind of walk as for the entries, for layout B: the offset returned is that of the
    // style table behind the last section.
    std::size_t at = readU32(data, Header::kFirstSection);
    const std::uint16_t count = readU16(data, Header::kSectionCount);
    checkStart(at, data.size(), Header::kFirstSection, "the first section");
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string what = "section " + std::to_string(i);
        if (!fitsIn(data.size(), at, Section::kHeadBytes)) {
            throw DecodeError(at, what + " with its 6-byte head", bytesLeft(data.size(), at));
        }
        const std::uint16_t units = readU16(data, at + Section::kNameUnits);
        const std::uint16_t kind = readU16(data, at + Section::kKind);
        // The name is counted in UTF-16 units of two bytes, so the place of the data length
        // depends on it: a name of 5 units moves it 10 bytes on from the name's start.
        const std::size_t lengthAt = at + Section::kName + 2u * units;
        // The name lies in front of the length field, so this one test covers both, and the name
        // can be read further down without another.
        if (!fitsIn(data.size(), lengthAt, Section::kDataLengthBytes)) {
            throw DecodeError(at, what + " with a name of " + std::to_string(units) + " units and its data length",
                              bytesLeft(data.size(), at));
        }
        const std::uint32_t length = readU32(data, lengthAt);
        // Tested before the section is listed, so a section whose data is cut short appears in the
        // error and not among the items.
        if (!fitsIn(data.size(), lengthAt + Section::kDataLengthBytes, length)) {
            throw DecodeError(lengthAt, what + " data of " + std::to_string(length) + " bytes",
                              bytesLeft(data.size(), lengthAt + Section::kDataLengthBytes));
        }
        const std::string name = utf16ToUtf8(data, at + Section::kName, units);
        out.items.push_back({"section", at,
                             {plainField("nameUnits", at + Section::kNameUnits, units),
                              plainField("kind", at + Section::kKind, kind),
                              plainField("field4", at + Section::kField4, readU16(data, at + Section::kField4)),
                              {"name", at + Section::kName, name, quoted(name)},
                              plainField("dataLength", lengthAt, length)}});
        // A section of another kind is noted but still listed and stepped over, since its lengths
        // are enough to find the next one.
        if (kind != Section::kStyleKind) {
            out.notes.push_back("export refuses " + what + ": its kind is " + std::to_string(kind) + ", not 2: error 1");
        }
        at = lengthAt + Section::kDataLengthBytes + length;
    }
    return at;
}

void decodeStyleTable(ConstBytes data, std::size_t table, DecodedBlock& out) {
    // Set before the first check, so the offset is known even when the table itself cannot be
    // read.
    out.styleTableOffset = table;
    // The 4 is the width of the size field, the only part needed to tell whether the table holds
    // styles.
    if (!fitsIn(data.size(), table, Table::kTableSize + 4)) {
        throw DecodeError(table, "a style table with its size at table offset 4", bytesLeft(data.size(), table));
    }
    const std::uint32_t tableSize = readU32(data, table + Table::kTableSize);
    out.styleTable.push_back(plainField("tableSize", table + Table::kTableSize, tableSize));
    // An empty table is a normal end with no styles and no error. It is settled before the longer
    // head is asked for, so a short empty table at the end of the data does not fail.
    if (tableSize <= Table::kLargestEmptySize) {
        out.notes.push_back("the style table's size is 48 or less: it holds no styles");
        return;
    }
    // Covers the four 16-bit fields read below, the last of which ends at table offset 42.
    if (!fitsIn(data.size(), table, Table::kFieldsEnd)) {
        throw DecodeError(table, "a style table head reaching table offset 42 (the record count at 40)",
                          bytesLeft(data.size(), table));
    }
    const std::uint16_t head = readU16(data, table + Table::kHeadLength);
    const std::uint16_t second = readU16(data, table + Table::kSecondAreaLength);
    const std::uint16_t third = readU16(data, table + Table::kThirdAreaLength);
    const std::uint16_t count = readU16(data, table + Table::kRecordCount);
    out.styleTable.push_back(plainField("headLength", table + Table::kHeadLength, head));
    out.styleTable.push_back(plainField("secondAreaLength", table + Table::kSecondAreaLength, second));
    out.styleTable.push_back(plainField("thirdAreaLength", table + Table::kThirdAreaLength, third));
    out.styleTable.push_back(plainField("recordCount", table + Table::kRecordCount, count));
    // The records follow three areas of varying length. Lengths of 10, 20 and 30 put the first
    // record 60 bytes after the head's start.
    const std::size_t first = table + Table::kHeadStart + head + second + third;
    // This field is worked out and not stored in the data: its offset and its value are both the
    // place of the first record.
    out.styleTable.push_back(plainField("firstRecord", first, static_cast<std::int64_t>(first)));
    // All three lengths add to the offset, but an error is pinned to headLength, the first of
    // them.
    checkStart(first, data.size(), table + Table::kHeadLength,
               "the first style record (after the head and the two areas)");
    // The records are held to the end of the data here; tableSize plays no part in the bound.
    walkRecords(data, first, count, {data.size(), "the data's end at byte " + std::to_string(data.size())}, out);
}

void decodeExportContainer(ConstBytes data, DecodedBlock& out) {
    // The order matters: the header gives the layout, the walk over entries or sections gives the
    // table's offset, and the table gives the records. An exception in one step leaves the later
    // ones undone.
    decodeContainerHeader(data, out);
    const std::size_t table = out.layout == 'A' ? stepOverEntries(data, out) : stepOverSections(data, out);
    decodeStyleTable(data, table, out);
}

// parentIndex reads better with the name of the style it points to.
void nameParents(DecodedBlock& block) {
    // Needs the finished list of styles, because a parent may come after its child. Only the
    // readable text is changed; the stored value stays as decoded.
    for (DecodedStyle& style : block.styles) {
        for (DecodedField& field : style.fields) {
            if (field.name != "parentIndex") continue;
            // 0 is the normal way to have no parent and is told apart from a number that leads
            // nowhere, which includes negative ones.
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

// Returns a result for damaged data too: a DecodeError is caught and kept in error, next to
// whatever had been decoded by then. Other exceptions pass through to the caller.
DecodedBlock decodeHostData(ConstBytes data) {
    DecodedBlock out{};
    out.kind = classifyHostData(data);
    out.dataBytes = data.size();
    try {
        if (out.kind == HostDataKind::ImporterBlock) {
            decodeImporterBlock(data, out);
        } else {
            // Whatever is not classified as an importer block is read as an export container.
            decodeExportContainer(data, out);
        }
    } catch (const DecodeError& e) {
        out.error = e;
    }
    // Outside the try block, so that the styles of a block that broke off halfway get their
    // parents named as well.
    nameParents(out);
    return out;
}

// Gives nullptr when the style has no parent or the parent was not decoded, so callers must test
// it. The pointer leads into block and must not outlive it.
const DecodedStyle* parentOf(const DecodedBlock& block, const DecodedStyle& style) {
    return findStyle(block, style.parentIndex);
}

}  // namespace cssfilter::hostblock
