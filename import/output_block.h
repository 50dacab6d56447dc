// The HostStyleBlock that an import returns: a movable global-memory block
// holding a 12-byte header {totalBytes, headerBytes, recordCount} and the
// style records back to back.
//
// The block grows to exactly the bytes it holds each time records are moved
// into it; the header is written last. It belongs to this object, and is
// freed with it, until release() hands its handle over.
#pragma once

#include <cstdint>

#include "hostdata/importer_block.h"
#include "hostdata/little_endian.h"
#include "platform/win32.h"

namespace cssfilter {

class OutputBlock {
public:
    OutputBlock() = default;
    OutputBlock(const OutputBlock&) = delete;
    OutputBlock& operator=(const OutputBlock&) = delete;
    ~OutputBlock();

    // Grows the block by `bytes.size()` (allocating it, header room
    // included, the first time) and copies the bytes behind what it holds.
    // FilterError 3 when global memory fails; the block held so far stays.
    void appendRecords(ConstBytes bytes);

    // Makes sure a block exists (a 12-byte one when no record was moved in)
    // and writes its header. FilterError 3 when global memory fails.
    void finish(std::uint32_t recordCount);

    // The handle, which the caller owns from now on.
    HGLOBAL release();

    std::uint32_t usedBytes() const { return blockUsed_; }

private:
    HGLOBAL block_ = nullptr;
    std::uint32_t blockUsed_ = ImporterBlock::kHeaderBytes;  // header included
};

}  // namespace cssfilter
