#include "fuzz/host_container.h"

#include <algorithm>

#include "hostdata/export_container.h"
#include "hostdata/importer_block.h"

namespace cssfilter::fuzzing {
namespace {

namespace Header = ExportContainer::Header;
namespace Entry = ExportContainer::LeadingEntry;
namespace Section = ExportContainer::Section;
namespace Table = ExportContainer::StyleTable;

void appendZeros(Bytes& out, std::size_t count) { out.insert(out.end(), count, 0); }

// Layout A still needs a section count and a first-section offset that pass
// the header checks.
void appendHeader(Bytes& out, const ContainerShape& shape) {
    appendU16(out, shape.version);
    appendU16(out, shape.layoutA ? 1 : shape.itemCount);
    appendU32(out, static_cast<std::uint32_t>(Header::kBytes));
    appendU16(out, shape.layoutA ? shape.itemCount : 0);
    appendU32(out, static_cast<std::uint32_t>(Header::kBytes));
}

void appendItems(Bytes& out, const ContainerShape& shape) {
    for (std::uint16_t i = 0; i < shape.itemCount; ++i) {
        if (shape.layoutA) {
            const std::size_t start = out.size();
            appendZeros(out, Entry::kFixedBytes);
            writeU32(out, start + Entry::kVariableLength, shape.itemDataBytes);
        } else {
            appendU16(out, shape.sectionNameUnits);
            appendU16(out, shape.sectionKind);
            appendU16(out, 0);
            for (std::uint16_t unit = 0; unit < shape.sectionNameUnits; ++unit) appendU16(out, 'S');
            appendU32(out, shape.itemDataBytes);
        }
        appendZeros(out, shape.itemDataBytes);
    }
}

std::uint16_t headLengthOf(const ContainerShape& shape) {
    return std::max<std::uint16_t>(shape.headLength, Table::kFieldsEnd - Table::kHeadStart);
}

std::size_t recordsOffset(const ContainerShape& shape) {
    return Table::kHeadStart + headLengthOf(shape) + shape.secondArea + shape.thirdArea;
}

void appendTable(Bytes& out, ConstBytes records, std::uint16_t recordCount, const ContainerShape& shape) {
    const std::uint16_t head = headLengthOf(shape);
    const std::size_t start = out.size();
    const std::size_t recordsAt = recordsOffset(shape);
    appendZeros(out, recordsAt);
    MutableBytes table(out.data() + start, recordsAt);
    writeU32(table, Table::kTableSize, styleTableSize(shape, records.size()));
    writeU16(table, Table::kHeadLength, head);
    writeU16(table, Table::kSecondAreaLength, shape.secondArea);
    writeU16(table, Table::kThirdAreaLength, shape.thirdArea);
    writeU16(table, Table::kRecordCount, recordCount);
    out.insert(out.end(), records.begin(), records.end());
}

}  // namespace

std::uint32_t styleTableSize(const ContainerShape& shape, std::size_t recordBytes) {
    return shape.tableSize.value_or(static_cast<std::uint32_t>(recordsOffset(shape) + recordBytes));
}

Bytes wrapRecords(ConstBytes records, std::uint16_t recordCount, const ContainerShape& shape) {
    Bytes out;
    out.reserve(Header::kBytes + 64 + records.size());
    appendHeader(out, shape);
    appendItems(out, shape);
    appendTable(out, records, recordCount, shape);
    return out;
}

ImportedRecords recordsOfImporterBlock(ConstBytes block) {
    const auto total = tryReadLE<std::uint32_t>(block, ImporterBlock::kTotalBytes);
    const auto count = tryReadLE<std::uint32_t>(block, ImporterBlock::kRecordCount);
    if (!total || !count || *total < ImporterBlock::kHeaderBytes || *total > block.size() || *count > 0xFFFF) {
        return {};
    }
    return {block.subspan(ImporterBlock::kHeaderBytes, *total - ImporterBlock::kHeaderBytes),
            static_cast<std::uint16_t>(*count)};
}

}  // namespace cssfilter::fuzzing
