/*
 * Collects style records in one movable global-memory block and hands it over with a header in
 * front. Batches are copied behind room kept for the header, since the used count starts at the
 * header's size; finish trims the block and fills that room in, and release gives the handle away.
 * The block is locked only while bytes are written, because a resize may move it.
 */
#include "import/output_block.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/filter_error.h"
#include "platform/global_lock.h"

namespace cssfilter {
namespace {

constexpr UINT kMovableZeroed = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The block's first `size` bytes, locked for as long as the guard lives; a
// failed lock raises 3.
GlobalLockGuard lockedBytes(HGLOBAL block) {
    GlobalLockGuard locked(block);
    if (!locked.locked()) raise(FilterError::OutOfMemory);
    return locked;
}

}  // namespace

OutputBlock::~OutputBlock() {
    if (block_ != nullptr) GlobalFree(block_);
}

void OutputBlock::appendRecords(ConstBytes bytes) {
    if (bytes.empty()) return;
    // totalBytes is a 32-bit field: a block that it cannot describe cannot
    // be made.
    constexpr std::uint32_t kLargest = std::numeric_limits<std::uint32_t>::max();
    // Compared by subtraction, since the sum itself could wrap. With only the 12 header bytes
    // used, up to 4294967283 more bytes are accepted.
    if (bytes.size() > kLargest - blockUsed_) raise(FilterError::OutOfMemory);
    const std::uint32_t needed = blockUsed_ + static_cast<std::uint32_t>(bytes.size());

    if (block_ == nullptr) {
        block_ = GlobalAlloc(kMovableZeroed, needed);
        if (block_ == nullptr) raise(FilterError::OutOfMemory);
        blockSize_ = needed;
    } else if (needed > blockSize_) {
        // Doubling stops at the 32-bit limit instead of wrapping. From 100 allocated bytes, a need
        // of 130 gives 200 and a need of 250 gives 250.
        const std::uint32_t doubled = blockSize_ > kLargest / 2 ? kLargest : 2 * blockSize_;
        resize(std::max(needed, doubled));
    }

    const GlobalLockGuard locked = lockedBytes(block_);
    std::memcpy(locked.bytes(blockSize_).data() + blockUsed_, bytes.data(), bytes.size());
    blockUsed_ = needed;
}

void OutputBlock::finish(std::uint32_t recordCount) {
    if (block_ == nullptr) {
        block_ = GlobalAlloc(kMovableZeroed, ImporterBlock::kHeaderBytes);
        if (block_ == nullptr) raise(FilterError::OutOfMemory);
        blockSize_ = ImporterBlock::kHeaderBytes;
    } else if (blockSize_ != blockUsed_) {
        resize(blockUsed_);
    }
    const GlobalLockGuard locked = lockedBytes(block_);
    const MutableBytes header = locked.bytes(blockUsed_);
    writeU32(header, ImporterBlock::kTotalBytes, blockUsed_);
    writeU32(header, ImporterBlock::kHeaderSize, static_cast<std::uint32_t>(ImporterBlock::kHeaderBytes));
    writeU32(header, ImporterBlock::kRecordCount, recordCount);
}

// A failed reallocation leaves the old block, which is still ours.
void OutputBlock::resize(std::uint32_t size) {
    HGLOBAL resized = GlobalReAlloc(block_, size, kMovableZeroed);
    if (resized == nullptr) raise(FilterError::OutOfMemory);
    block_ = resized;
    blockSize_ = size;
}

HGLOBAL OutputBlock::release() {
    HGLOBAL handed = block_;
    // Without this the destructor would free the handle that the caller now owns.
    block_ = nullptr;
    return handed;
}

}  // namespace cssfilter
