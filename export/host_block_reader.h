// Reading the host's style data container for export: the 14-byte header
// and its checks, the run of leading entries (layout A) or sections
// (layout B) in front of the style table, and the table's records.
//
// The block is trusted for nothing: every item is checked against the
// block's end before it is read, and an item that runs past the end is bad
// host data (FilterError 1). The block is only read, never written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "export/style_records.h"
#include "base/little_endian.h"

namespace cssfilter {

struct HostHeader {
    std::uint16_t version = 0;
    std::uint16_t sectionCount = 0;
    std::uint32_t firstSection = 0;
    std::uint16_t entryCount = 0;
    std::uint32_t firstEntry = 0;
};

// The header of a block; raises 1 when the block is 14 bytes or smaller.
HostHeader readHostHeader(ConstBytes block);

// Raises when the version is outside 900 to 1800, the section count is 0 or
// the first section lies inside the header: 10 for a version above 1800
// (whatever else is wrong), 1 otherwise.
void checkHostHeader(const HostHeader& header);

// Offset of the style table: after the leading entries when the header
// counts any (layout A), else after the sections (layout B). Raises 1 for a
// section whose kind is not 2 and for items that run past the block's end.
std::size_t findStyleTable(ConstBytes block, const HostHeader& header);

// Where the first record of the style table at `table` starts, in 64 bits
// (host lengths added up cannot wrap); the table's fields must be inside the
// block.
std::uint64_t firstRecordOffset(ConstBytes block, std::size_t table);

// A copy of the table's records with the start of each; empty when the
// table size is 48 or less or the record count is 0. Raises 1 when a record
// runs past the block's end or is too small for its fixed part and name.
StyleRecords copyStyleRecords(ConstBytes block, std::size_t table);

}  // namespace cssfilter
