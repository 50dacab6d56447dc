/*
 * Assembles byte buffers from the inside out: each piece is built in full, then appended to the
 * buffer around it. Sizes, counts and offsets are taken from what was really built, and an
 * override in the spec changes only the number written, not the bytes laid down. The result is
 * either an importer block or a host block around the same kind of style records. The two
 * global-memory functions at the end carry a finished buffer into a movable block and back.
 */
#include "support/host_block_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "base/little_endian.h"
#include "hostdata/export_container.h"
#include "hostdata/importer_block.h"

namespace cssfilter::test_support {
namespace {

namespace Rec = StyleRecord;
namespace Header = ExportContainer::Header;
namespace Table = ExportContainer::StyleTable;

void appendUnits(Bytes& out, const std::u16string& text) {
    for (char16_t unit : text) appendU16(out, static_cast<std::uint16_t>(unit));
}

void appendBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes buildEntry(const LeadingEntry& entry) {
    // Fixed bytes other than the length keep the filler 0x11, so a reader that uses a wrong offset
    // gets a value that is not zero.
    Bytes out(ExportContainer::LeadingEntry::kFixedBytes, 0x11);
    writeU32(out, ExportContainer::LeadingEntry::kVariableLength,
             entry.variableLength.value_or(static_cast<std::uint32_t>(entry.variablePart.size())));
    appendBytes(out, entry.variablePart);
    return out;
}

Bytes buildSection(const Section& section) {
    Bytes out;
    appendU16(out, section.nameUnits.value_or(static_cast<std::uint16_t>(section.name.size())));
    appendU16(out, section.kind);
    appendU16(out, section.field4);
    appendUnits(out, section.name);
    appendU32(out, section.dataLength.value_or(static_cast<std::uint32_t>(section.data.size())));
    appendBytes(out, section.data);
    return out;
}

Bytes buildTable(const HostBlockSpec& spec) {
    // The record count and area lengths are written into the head below; in a shorter head those
    // writes would reach past its end.
    if (spec.headLength < Table::kFieldsEnd - Table::kHeadStart) {
        throw std::invalid_argument("table head too short for its fields");
    }
    Bytes table(Table::kHeadStart + spec.headLength, 0x22);
    table.insert(table.end(), spec.secondArea, 0x33);
    table.insert(table.end(), spec.thirdArea, 0x44);
    writeU16(table, Table::kHeadLength, spec.headLengthField.value_or(spec.headLength));
    writeU16(table, Table::kSecondAreaLength, spec.secondArea);
    writeU16(table, Table::kThirdAreaLength, spec.thirdArea);
    writeU16(table, Table::kRecordCount, spec.recordCount.value_or(static_cast<std::uint16_t>(spec.records.size())));
    for (const Bytes& record : spec.records) appendBytes(table, record);
    // Has to come after the records are appended, because the size covers them too: with a head of
    // 34 bytes, no areas and no records it is 8 + 34 = 42.
    writeU32(table, Table::kTableSize, spec.tableSize.value_or(static_cast<std::uint32_t>(table.size())));
    return table;
}

}  // namespace

StyleFields::StyleFields() : StyleRecordFields(importDefaults()) {
    kind = Rec::KindParagraph;
    listStart = 1;
}

StyleFields strongCharacterStyle() {
    StyleFields style;
    style.name = std::u16string(u"Strong");
    style.kind = 2;
    style.fontWeight = 700;
    style.charMask = 0x4;
    return style;
}

Bytes buildStyleRecord(const StyleFields& f) {
    // Exactly 32 bytes or units still pass.
    if (f.faceName.size() > Rec::kFaceNameBytes || f.faceNameW.size() > Rec::kFaceNameUnits) {
        throw std::invalid_argument("face name longer than 32");
    }
    StyleRecordFields fixed = f;
    if (fixed.faceNameW.empty()) {
        // Going through unsigned char keeps high bytes from being sign-extended: 0xE9 becomes
        // 0x00E9, not 0xFFE9.
        for (char c : f.faceName) fixed.faceNameW.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    // Counts bytes and includes the zero unit: "Strong" has 6 units, so 2 * (6 + 1) = 14.
    fixed.nameBytes = f.nameBytes.value_or(static_cast<std::uint16_t>(2 * (f.name.size() + 1)));

    Bytes record(Rec::kFixedBytes, 0);
    appendUnits(record, f.name);
    appendU16(record, 0);
    appendBytes(record, f.attributes);
    // Taken once the name and attributes are in place: 274 + 14 = 288 for "Strong" without
    // attributes. The fixed part, zero until now, is then written over the front of the record.
    fixed.recordSize = f.recordSize.value_or(static_cast<std::uint32_t>(record.size()));
    writeStyleRecordFields(fixed, record);
    return record;
}

Bytes attributeBytes(const AttributeFields& fields) {
    Bytes bytes(AttributeRecord::kHeadBytes + AttributeRecord::valueBytes(fields.valueType), 0);
    writeAttributeRecord(fields, bytes);
    return bytes;
}

Bytes framedDisplayBytes(std::uint32_t displayCode, const FrameFields& frame) {
    Bytes bytes = attributeBytes({AttributeRecord::kSizeDisplayWithFrame, AttributeRecord::Display, displayCode,
                                  AttributeRecord::ValueNone, 0});
    // The head has no value, so it is 16 bytes long although its size field already says 100; the
    // 84 frame bytes added here make that size true.
    const std::size_t at = bytes.size();
    bytes.resize(at + FrameRecord::kBytes);
    writeFrameRecord(frame, MutableBytes(bytes).subspan(at));
    return bytes;
}

Bytes buildImporterBlock(const std::vector<Bytes>& records) {
    Bytes block(ImporterBlock::kHeaderBytes, 0);
    for (const Bytes& record : records) appendBytes(block, record);
    // The total includes the header, so it is written after the records: one record of 288 bytes
    // gives 300.
    writeU32(block, ImporterBlock::kTotalBytes, static_cast<std::uint32_t>(block.size()));
    writeU32(block, ImporterBlock::kHeaderSize, static_cast<std::uint32_t>(ImporterBlock::kHeaderBytes));
    writeU32(block, ImporterBlock::kRecordCount, static_cast<std::uint32_t>(records.size()));
    return block;
}

Bytes buildHostBlock(const HostBlockSpec& spec) {
    // A single leading entry selects layout A, and the spec's sections, the default one included,
    // are then left out.
    const bool layoutA = !spec.entries.empty();
    Bytes block(Header::kBytes, 0);
    appendBytes(block, spec.gap);
    // Must be read before the items are appended. With a gap of 4 bytes it is 14 + 4 = 18, the
    // offset that the header gives for the first entry or section.
    const auto itemsAt = static_cast<std::uint32_t>(block.size());
    if (layoutA) {
        for (const LeadingEntry& entry : spec.entries) appendBytes(block, buildEntry(entry));
    } else {
        for (const Section& section : spec.sections) appendBytes(block, buildSection(section));
    }
    appendBytes(block, buildTable(spec));
    appendBytes(block, spec.trailer);

    writeU16(block, Header::kVersion, spec.version);
    writeU16(block, Header::kSectionCount,
             spec.sectionCount.value_or(layoutA ? 1 : static_cast<std::uint16_t>(spec.sections.size())));
    writeU32(block, Header::kFirstSection, spec.firstSection.value_or(layoutA ? Header::kBytes : itemsAt));
    writeU16(block, Header::kEntryCount, spec.entryCount.value_or(static_cast<std::uint16_t>(spec.entries.size())));
    writeU32(block, Header::kFirstEntry, spec.firstEntry.value_or(layoutA ? itemsAt : 0));
    return block;
}

Bytes hostBlockOf(const std::vector<StyleFields>& styles) {
    HostBlockSpec spec;
    for (const StyleFields& style : styles) spec.records.push_back(buildStyleRecord(style));
    return buildHostBlock(spec);
}

HGLOBAL toGlobalBlock(const Bytes& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr) throw std::runtime_error("GlobalAlloc failed");
    void* data = GlobalLock(block);
    if (data == nullptr) {
        // The caller never receives the handle when this throws, so the block is freed here.
        GlobalFree(block);
        throw std::runtime_error("GlobalLock failed");
    }
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

Bytes globalBlockBytes(HGLOBAL block) {
    // GlobalSize reports the allocated size, which can be larger than the size asked for, so the
    // copy may have extra bytes after those given to toGlobalBlock.
    const std::size_t size = GlobalSize(block);
    const void* data = GlobalLock(block);
    if (data == nullptr) throw std::runtime_error("GlobalLock failed");
    const auto* first = static_cast<const std::uint8_t*>(data);
    Bytes bytes(first, first + size);
    GlobalUnlock(block);
    return bytes;
}

}  // namespace cssfilter::test_support
