// The block the importer returns: a 12-byte header and the style records
// back to back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cssfilter::ImporterBlock {

constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kTotalBytes = 0;   // u32: used bytes, header included
constexpr std::size_t kHeaderSize = 4;   // u32: always 12, offset of the first record
constexpr std::size_t kRecordCount = 8;  // u32

}  // namespace cssfilter::ImporterBlock
