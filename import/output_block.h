// The HostStyleBlock that an import returns: a movable global-memory block
// holding a 12-byte header {totalBytes, headerBytes, recordCount} and the
// style records back to back.
//
// Records arrive in batches (each flush of the staging buffer). The block
// grows to at least twice its size whenever a batch does not fit, so that
// growing it copies every byte only a bounded number of times however many
// flushes there are, and it is cut to exactly the bytes it holds before the
// header is written. It belongs to this object, and is freed with it, until
// release() hands its handle over.
#pragma once

#include <cstdint>

#include "hostdata/importer_block.h"
#include "base/little_endian.h"
#include "platform/win32.h"

namespace cssfilter {

class OutputBlock {
public:
    OutputBlock() = default;
    OutputBlock(const OutputBlock&) = delete;
    OutputBlock& operator=(const OutputBlock&) = delete;
    ~OutputBlock();

    // Copies the bytes behind what the block holds, allocating it (with
    // room for the header) or growing it first when they do not fit.
    // FilterError 3 when global memory fails; the block held so far stays.
    void appendRecords(ConstBytes bytes);

    // Makes sure a block exists (a 12-byte one when no record was moved in),
    // cuts it to the bytes it holds and writes its header. FilterError 3
    // when global memory fails.
    void finish(std::uint32_t recordCount);

    // The handle, which the caller owns from now on.
    HGLOBAL release();

    std::uint32_t usedBytes() const { return blockUsed_; }

private:
    void resize(std::uint32_t size);

    HGLOBAL block_ = nullptr;
    std::uint32_t blockUsed_ = ImporterBlock::kHeaderBytes;  // header included
    std::uint32_t blockSize_ = 0;                            // bytes allocated
};

}  // namespace cssfilter
