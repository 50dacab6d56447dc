/*
 * Turns a container shape and raw records into the block the exporter reads, and finds the records
 * in an importer block. Sizes are worked out from the shape, then the host block builder lays out
 * the bytes. The claimed record count isn't compared with the record bytes, so a mismatch reaches
 * the exporter.
 */
#include "fuzz/host_container.h"

#include <algorithm>

#include "hostdata/export_container.h"
#include "records/container_wrapper.h"
#include "support/host_block_builder.h"

namespace cssfilter::fuzzing {
namespace {

namespace Table = ExportContainer::StyleTable;

// A shorter length is raised to where the fixed fields end: 10 becomes 34, while 40 stays.
std::uint16_t headLengthOf(const ContainerShape& shape) {
    return std::max<std::uint16_t>(shape.headLength, Table::kFieldsEnd - Table::kHeadStart);
}

std::size_t recordsOffset(const ContainerShape& shape) {
    return Table::kHeadStart + headLengthOf(shape) + shape.secondArea + shape.thirdArea;
}

}  // namespace

std::uint32_t styleTableSize(const ContainerShape& shape, std::size_t recordBytes) {
    // With the default shape, 100 record bytes give 8 + 34 + 100 = 142; a tableSize that is set
    // wins even when it disagrees.
    return shape.tableSize.value_or(static_cast<std::uint32_t>(recordsOffset(shape) + recordBytes));
}

Bytes wrapRecords(ConstBytes records, std::uint16_t recordCount, const ContainerShape& shape) {
    test_support::HostBlockSpec spec;
    spec.version = shape.version;
    const Bytes itemData(shape.itemDataBytes, 0);
    if (shape.layoutA) {
        spec.entries.assign(shape.itemCount, test_support::entryOf(itemData));
    } else {
        const std::u16string name(shape.sectionNameUnits, u'S');
        spec.sections.assign(shape.itemCount, test_support::sectionOf(name, shape.sectionKind, itemData));
    }
    spec.headLength = headLengthOf(shape);
    spec.secondArea = shape.secondArea;
    spec.thirdArea = shape.thirdArea;
    spec.tableSize = styleTableSize(shape, records.size());
    spec.recordCount = recordCount;
    spec.records = {Bytes(records.begin(), records.end())};
    return test_support::buildHostBlock(spec);
}

ImportedRecords recordsOfImporterBlock(ConstBytes block) {
    // A header that the wrapper rejects gives an empty result with count 0; other exceptions pass
    // through.
    try {
        const auto found = cssfilter::records::importerBlockRecords(block);
        return {found.bytes, found.count};
    } catch (const cssfilter::records::RecordsError&) {
        return {};
    }
}

}  // namespace cssfilter::fuzzing
