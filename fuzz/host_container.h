// Wraps style records in the container that WF_Export reads: the 14-byte
// header, leading entries (layout A) or sections (layout B), and the style
// table whose head gives the record count, built by the tests' builder of
// host containers (tests/support/host_block_builder.h). The records
// themselves are copied as they are, so whatever lies in them reaches the
// exporter's record walk.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/little_endian.h"

namespace cssfilter::fuzzing {

using Bytes = std::vector<std::uint8_t>;

// How the container around the records is laid out. The defaults give the
// plainest valid block: layout B, version 1800, one empty section of kind 2.
struct ContainerShape {
    std::uint16_t version = 1800;
    bool layoutA = false;
    std::uint16_t itemCount = 1;           // sections (B) or leading entries (A)
    std::uint16_t sectionKind = 2;         // of every section
    std::uint16_t sectionNameUnits = 0;    // name units of every section
    std::uint32_t itemDataBytes = 0;       // section data, or an entry's variable part
    std::uint16_t headLength = 34;         // table head from table offset 8; at least 34
    std::uint16_t secondArea = 0;
    std::uint16_t thirdArea = 0;
    std::optional<std::uint32_t> tableSize;  // default: the table's real size
};

// The table size that wrapRecords writes for records of `recordBytes` bytes.
std::uint32_t styleTableSize(const ContainerShape& shape, std::size_t recordBytes);

// The block bytes: header, items, style table, then `records` copied as
// they are, claimed to be `recordCount` records.
Bytes wrapRecords(ConstBytes records, std::uint16_t recordCount, const ContainerShape& shape = {});

// The records of a block that WF_Import returned (after its 12-byte header,
// up to its totalBytes) and their count, as the records library's wrapper
// takes them; empty when the header is unusable.
struct ImportedRecords {
    ConstBytes bytes;
    std::uint16_t count = 0;
};
ImportedRecords recordsOfImporterBlock(ConstBytes block);

}  // namespace cssfilter::fuzzing
