// Wraps the records of an importer block into the container that WF_Export
// reads, so that what one export produced can be handed to the other.
//
// The container is the smallest one export accepts: layout B, version 1800,
// one section of kind 2 with an empty name and no data, then the style
// table: 8 bytes (the table size at offset 4), a head of 34 bytes counted
// from offset 8 (it ends at table offset 42, after the second-area length
// at 36, the third-area length at 38 and the record count at 40), two empty
// areas, and the records copied unchanged.
//
//   block offset  0  header     version 1800, 1 section, first section 14,
//                               no leading entries
//                14  section    name length 0, kind 2, field 0, data length 0
//                24  style table  size, head length 34, areas 0 and 0,
//                               record count
//                66  records    as in the importer block
#pragma once

#include <cstdint>
#include <vector>

#include "base/little_endian.h"
#include "records/records_error.h"

namespace cssfilter::records {

constexpr std::uint16_t kWrappedVersion = 1800;
constexpr std::uint16_t kWrappedHeadLength = 34;
constexpr std::size_t kWrappedSectionOffset = 14;
constexpr std::size_t kWrappedSectionBytes = 10;
constexpr std::size_t kWrappedTableOffset = kWrappedSectionOffset + kWrappedSectionBytes;
constexpr std::size_t kWrappedRecordsOffset = kWrappedTableOffset + 8 + kWrappedHeadLength;

// The records of an importer block: the bytes after its 12-byte header up
// to its totalBytes, and their count. The header must be sound (12 bytes,
// headerBytes 12, totalBytes within the data) and the count must fit the
// table's 16-bit count. Raises RecordsError.
struct ImporterBlockRecords {
    ConstBytes bytes;
    std::uint16_t count = 0;
};
ImporterBlockRecords importerBlockRecords(ConstBytes importerBlock);

// The container around the records of `importerBlock`. The block's header
// must be sound (12 bytes, headerBytes 12, totalBytes within the data) and
// its record count must fit the table's 16-bit count; the records
// themselves are copied as they are, unchecked. Raises RecordsError.
std::vector<std::uint8_t> wrapImporterBlock(ConstBytes importerBlock);

// The same in two steps, for a container made in memory of the caller's:
// its size, and the container written into `out`, which must have exactly
// that size and hold zeros. Both raise RecordsError as wrapImporterBlock.
std::size_t wrappedContainerBytes(ConstBytes importerBlock);
void writeWrappedContainer(ConstBytes importerBlock, MutableBytes out);
// The same in the block's own memory: `bytes` starts with an importer block
// of `importerBytes` and has exactly the container's size. The records move
// back behind the container's head, which replaces the block's header.
void wrapImporterBlockInPlace(MutableBytes bytes, std::size_t importerBytes);

}  // namespace cssfilter::records
