#include "support/host_block_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "hostdata/export_container.h"
#include "base/little_endian.h"
#include "hostdata/style_record.h"

namespace cssfilter::test_support {
namespace {

namespace Rec = StyleRecord;
namespace Header = ExportContainer::Header;
namespace Table = ExportContainer::StyleTable;

void appendUnits(Bytes& out, const std::u16string& text) {
    for (char16_t unit : text) appendU16(out, static_cast<std::uint16_t>(unit));
}

void appendBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

void writeFaceNames(MutableBytes record, const StyleFields& f) {
    if (f.faceName.size() > Rec::kFaceNameBytes || f.faceNameW.size() > Rec::kFaceNameUnits) {
        throw std::invalid_argument("face name longer than 32");
    }
    for (std::size_t i = 0; i < f.faceName.size(); ++i) {
        writeU8(record, Rec::kFaceName + i, static_cast<std::uint8_t>(f.faceName[i]));
    }
    std::u16string wide = f.faceNameW;
    if (wide.empty()) {
        for (char c : f.faceName) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    for (std::size_t i = 0; i < wide.size(); ++i) {
        writeU16(record, Rec::kFaceNameW + 2 * i, static_cast<std::uint16_t>(wide[i]));
    }
}

void writeCharacterFields(MutableBytes r, const StyleFields& f) {
    writeI16(r, Rec::kFontSize, f.fontSize);
    writeU16(r, Rec::kFontWeight, f.fontWeight);
    writeU8(r, Rec::kItalic, f.italic);
    writeU8(r, Rec::kUnderline, f.underline);
    writeU8(r, Rec::kStrikeOut, f.strikeOut);
    writeFaceNames(r, f);
    writeU32(r, Rec::kTextColor, f.textColor);
    writeU32(r, Rec::kBackColor, f.backColor);
    writeU32(r, Rec::kCharMask, f.charMask);
}

void writeParagraphFields(MutableBytes r, const StyleFields& f) {
    writeU16(r, Rec::kParaFlags, f.paraFlags);
    writeI16(r, Rec::kLeftIndent, f.leftIndent);
    writeI16(r, Rec::kRightIndent, f.rightIndent);
    writeI16(r, Rec::kFirstIndent, f.firstIndent);
    writeI16(r, Rec::kSpaceBefore, f.spaceBefore);
    writeI16(r, Rec::kSpaceAfter, f.spaceAfter);
    writeU16(r, Rec::kLineSpacing, f.lineSpacing);
    writeU16(r, Rec::kBorderFlags, f.borderFlags);
    writeU16(r, Rec::kBorderWidth, f.borderWidth);
    writeU16(r, Rec::kBorderSpace, f.borderSpace);
    writeU16(r, Rec::kListType, f.listType);
    writeU16(r, Rec::kListStart, f.listStart);
    writeU8(r, Rec::kListField216, f.listField216);
    writeU16(r, Rec::kListField217, f.listField217);
    writeU16(r, Rec::kListField219, f.listField219);
    writeU16(r, Rec::kListField221, f.listField221);
    writeU16(r, Rec::kListField223, f.listField223);
    writeU16(r, Rec::kListField226, f.listField226);
    writeU16(r, Rec::kBulletChar, f.bulletChar);
    writeU32(r, Rec::kBorderColor, f.borderColor);
    writeU32(r, Rec::kParaBackColor, f.paraBackColor);
    writeU32(r, Rec::kParaMask, f.paraMask);
}

Bytes buildEntry(const LeadingEntry& entry) {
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
    writeU32(table, Table::kTableSize, spec.tableSize.value_or(static_cast<std::uint32_t>(table.size())));
    return table;
}

}  // namespace

Bytes buildStyleRecord(const StyleFields& f) {
    Bytes record(Rec::kFixedBytes, 0);
    writeU16(record, Rec::kKind, f.kind);
    writeI16(record, Rec::kParentIndex, f.parentIndex);
    writeCharacterFields(record, f);
    writeParagraphFields(record, f);
    writeU16(record, Rec::kNameBytes, f.nameBytes.value_or(static_cast<std::uint16_t>(2 * (f.name.size() + 1))));
    appendUnits(record, f.name);
    appendU16(record, 0);
    appendBytes(record, f.attributes);
    writeU32(record, Rec::kRecordSize, f.recordSize.value_or(static_cast<std::uint32_t>(record.size())));
    return record;
}

Bytes buildHostBlock(const HostBlockSpec& spec) {
    const bool layoutA = !spec.entries.empty();
    Bytes block(Header::kBytes, 0);
    appendBytes(block, spec.gap);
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
        GlobalFree(block);
        throw std::runtime_error("GlobalLock failed");
    }
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

Bytes globalBlockBytes(HGLOBAL block) {
    const std::size_t size = GlobalSize(block);
    const void* data = GlobalLock(block);
    if (data == nullptr) throw std::runtime_error("GlobalLock failed");
    const auto* first = static_cast<const std::uint8_t*>(data);
    Bytes bytes(first, first + size);
    GlobalUnlock(block);
    return bytes;
}

}  // namespace cssfilter::test_support
