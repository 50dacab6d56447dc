/*
 * Checks the header of an importer block and puts a fixed 66-byte head in front of its records to
 * make an export container. importerBlockRecords does the checking and returns a view of the
 * records, from which wrappedContainerBytes derives the exact output size. The container is then
 * written either to separate memory or over the block itself. Both ways share writeContainerHead,
 * which sets only the nonzero fields and therefore needs zeroed bytes beneath it. Sizes are
 * checked before the first write, so a RecordsError leaves the output untouched.
 */
#include "records/container_wrapper.h"

#include <algorithm>
#include <limits>
#include <string>

#include "hostdata/export_container.h"
#include "hostdata/importer_block.h"
#include "records/records_error.h"

namespace cssfilter::records {
namespace {

namespace Header = ExportContainer::Header;
namespace Section = ExportContainer::Section;
namespace Table = ExportContainer::StyleTable;
using Code = RecordsErrorCode;

}  // namespace

// The result is a view into `block`, not a copy, so it holds only while that memory stays in place
// and unchanged. Bytes after totalBytes are left out.
ImporterBlockRecords importerBlockRecords(ConstBytes block) {
    if (block.size() < ImporterBlock::kHeaderBytes) {
        throw RecordsError(Code::Truncated, 0, "a 12-byte importer block header", std::to_string(block.size()) + " bytes of data");
    }
    const std::uint32_t totalBytes = readU32(block, ImporterBlock::kTotalBytes);
    const std::uint32_t headerBytes = readU32(block, ImporterBlock::kHeaderSize);
    const std::uint32_t recordCount = readU32(block, ImporterBlock::kRecordCount);
    if (headerBytes != ImporterBlock::kHeaderBytes) {
        throw RecordsError(Code::BadSize, ImporterBlock::kHeaderSize, "headerBytes 12", std::to_string(headerBytes));
    }
    // The lower limit keeps the subtraction at the end from wrapping, and the upper one keeps the
    // view inside the data. With totalBytes 112, the records are the 100 bytes from offset 12.
    if (totalBytes < ImporterBlock::kHeaderBytes || totalBytes > block.size()) {
        throw RecordsError(Code::BadSize, ImporterBlock::kTotalBytes,
                          "totalBytes between 12 and the data's " + std::to_string(block.size()) + " bytes",
                          std::to_string(totalBytes));
    }
    if (recordCount > std::numeric_limits<std::uint16_t>::max()) {
        throw RecordsError(Code::TooLarge, ImporterBlock::kRecordCount, "at most 65535 records (the container counts them in 16 bits)",
                          std::to_string(recordCount));
    }
    return {block.subspan(ImporterBlock::kHeaderBytes, totalBytes - ImporterBlock::kHeaderBytes),
            static_cast<std::uint16_t>(recordCount)};
}

std::size_t wrappedContainerBytes(ConstBytes importerBlock) {
    const ConstBytes records = importerBlockRecords(importerBlock).bytes;
    // The table size counts from the table's start: 8 bytes, the head of 34, then the records. For
    // 100 bytes of records it is 142, and the whole container takes 66 + 100 = 166 bytes.
    const std::size_t tableBytes = 8 + kWrappedHeadLength + records.size();
    // The 42 bytes in front of the records can push a block near the 32-bit limit over it, and the
    // cast in writeContainerHead would then lose the upper bits.
    if (tableBytes > std::numeric_limits<std::uint32_t>::max()) {
        throw RecordsError(Code::TooLarge, ImporterBlock::kTotalBytes, "records that fit a 32-bit table size",
                          std::to_string(records.size()) + " bytes of records");
    }
    return kWrappedRecordsOffset + records.size();
}

namespace {

// The container's fields in front of its records, in bytes that are zero
// up to kWrappedRecordsOffset.
void writeContainerHead(MutableBytes bytes, std::size_t recordBytes, std::uint32_t recordCount) {
    // Each field skipped here counts as 0 only because the caller cleared the bytes, among them
    // the entry count, the section's lengths and the lengths of the two areas.
    writeU16(bytes, Header::kVersion, kWrappedVersion);
    writeU16(bytes, Header::kSectionCount, 1);
    writeU32(bytes, Header::kFirstSection, static_cast<std::uint32_t>(kWrappedSectionOffset));
    // No leading entries (so layout B); the first-entry offset stays 0.

    writeU16(bytes, kWrappedSectionOffset + Section::kKind, Section::kStyleKind);
    // Name length, the field at 4 and the data length stay 0.

    const std::size_t table = kWrappedTableOffset;
    const std::size_t tableBytes = 8 + kWrappedHeadLength + recordBytes;
    writeU32(bytes, table + Table::kTableSize, static_cast<std::uint32_t>(tableBytes));
    writeU16(bytes, table + Table::kHeadLength, kWrappedHeadLength);
    // The cast loses nothing, since importerBlockRecords has refused counts above 65535.
    writeU16(bytes, table + Table::kRecordCount, static_cast<std::uint16_t>(recordCount));
}

// The size must match exactly; a larger buffer is refused too, as the container would otherwise
// end in bytes that belong to no record.
void requireSize(MutableBytes bytes, std::size_t size) {
    if (bytes.size() != size) {
        throw RecordsError(Code::BufferTooSmall, 0, "room for a container of " + std::to_string(size) + " bytes",
                          std::to_string(bytes.size()) + " bytes");
    }
}

}  // namespace

void writeWrappedContainer(ConstBytes importerBlock, MutableBytes bytes) {
    // wrappedContainerBytes also checks the block's header, so a bad block is reported before a
    // byte is written.
    requireSize(bytes, wrappedContainerBytes(importerBlock));
    const ImporterBlockRecords records = importerBlockRecords(importerBlock);
    writeContainerHead(bytes, records.bytes.size(), records.count);
    std::copy(records.bytes.begin(), records.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(kWrappedRecordsOffset));
}

void wrapImporterBlockInPlace(MutableBytes bytes, std::size_t importerBytes) {
    // Must come first: the view built below would otherwise reach past the end of `bytes`.
    if (importerBytes > bytes.size()) {
        throw RecordsError(Code::InvalidArgument, 0, "an importer block of at most " + std::to_string(bytes.size()) + " bytes",
                          std::to_string(importerBytes) + " bytes");
    }
    const ConstBytes importerBlock(bytes.data(), importerBytes);
    requireSize(bytes, wrappedContainerBytes(importerBlock));
    // The count and the length have to be taken now, because the block's header is about to be
    // overwritten. After the move, records.bytes no longer shows the records, so only its saved
    // length is used.
    const ImporterBlockRecords records = importerBlockRecords(importerBlock);
    // The records go from offset 12 to offset 66, 54 bytes further on. Copying starts at the end,
    // since a forward copy would overwrite records longer than 54 bytes before they were read.
    const std::size_t recordBytes = records.bytes.size();
    // The records move back as a whole (the ranges overlap), then the head
    // is written into zeros.
    std::copy_backward(bytes.begin() + static_cast<std::ptrdiff_t>(ImporterBlock::kHeaderBytes),
                       bytes.begin() + static_cast<std::ptrdiff_t>(ImporterBlock::kHeaderBytes + recordBytes),
                       bytes.begin() + static_cast<std::ptrdiff_t>(kWrappedRecordsOffset + recordBytes));
    // Clears the old block header and what is left of the records' first bytes, as
    // writeContainerHead expects zeros.
    std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kWrappedRecordsOffset), std::uint8_t{0});
    writeContainerHead(bytes, recordBytes, records.count);
}

std::vector<std::uint8_t> wrapImporterBlock(ConstBytes importerBlock) {
    // Starts out filled with zeros, which writeWrappedContainer relies on.
    std::vector<std::uint8_t> out(wrappedContainerBytes(importerBlock), 0);
    writeWrappedContainer(importerBlock, MutableBytes(out));
    return out;
}

}  // namespace cssfilter::records
