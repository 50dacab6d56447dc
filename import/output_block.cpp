#include "import/output_block.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/filter_error.h"

namespace cssfilter {
namespace {

constexpr UINT kMovableZeroed = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The block's bytes for as long as this object lives; a failed lock raises 3.
class LockedBlock {
public:
    LockedBlock(HGLOBAL block, std::size_t size) : block_(block), size_(size) {
        data_ = static_cast<std::uint8_t*>(GlobalLock(block));
        if (data_ == nullptr) raise(FilterError::OutOfMemory);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock() { GlobalUnlock(block_); }

    MutableBytes bytes() const { return MutableBytes(data_, size_); }

private:
    HGLOBAL block_;
    std::size_t size_;
    std::uint8_t* data_;
};

}  // namespace

OutputBlock::~OutputBlock() {
    if (block_ != nullptr) GlobalFree(block_);
}

void OutputBlock::appendRecords(ConstBytes bytes) {
    if (bytes.empty()) return;
    // totalBytes is a 32-bit field: a block that it cannot describe cannot
    // be made.
    constexpr std::uint32_t kLargest = std::numeric_limits<std::uint32_t>::max();
    if (bytes.size() > kLargest - blockUsed_) raise(FilterError::OutOfMemory);
    const std::uint32_t needed = blockUsed_ + static_cast<std::uint32_t>(bytes.size());

    if (block_ == nullptr) {
        block_ = GlobalAlloc(kMovableZeroed, needed);
        if (block_ == nullptr) raise(FilterError::OutOfMemory);
        blockSize_ = needed;
    } else if (needed > blockSize_) {
        const std::uint32_t doubled = blockSize_ > kLargest / 2 ? kLargest : 2 * blockSize_;
        resize(std::max(needed, doubled));
    }

    const LockedBlock locked(block_, blockSize_);
    std::memcpy(locked.bytes().data() + blockUsed_, bytes.data(), bytes.size());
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
    const LockedBlock locked(block_, blockUsed_);
    writeU32(locked.bytes(), ImporterBlock::kTotalBytes, blockUsed_);
    writeU32(locked.bytes(), ImporterBlock::kHeaderSize, static_cast<std::uint32_t>(ImporterBlock::kHeaderBytes));
    writeU32(locked.bytes(), ImporterBlock::kRecordCount, recordCount);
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
    block_ = nullptr;
    return handed;
}

}  // namespace cssfilter
