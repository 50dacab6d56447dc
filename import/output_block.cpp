#include "import/output_block.h"

#include <cstring>
#include <limits>

#include "filter/filter_error.h"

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
    // totalBytes is a 32-bit field: a block that cannot be described by it
    // cannot be made.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max() - blockUsed_) raise(FilterError::OutOfMemory);
    const std::uint32_t newSize = blockUsed_ + static_cast<std::uint32_t>(bytes.size());

    HGLOBAL grown = block_ != nullptr ? GlobalReAlloc(block_, newSize, kMovableZeroed)
                                      : GlobalAlloc(kMovableZeroed, newSize);
    if (grown == nullptr) raise(FilterError::OutOfMemory);
    block_ = grown;

    const LockedBlock locked(block_, newSize);
    std::memcpy(locked.bytes().data() + blockUsed_, bytes.data(), bytes.size());
    blockUsed_ = newSize;
}

void OutputBlock::finish(std::uint32_t recordCount) {
    if (block_ == nullptr) {
        block_ = GlobalAlloc(kMovableZeroed, ImporterBlock::kHeaderBytes);
        if (block_ == nullptr) raise(FilterError::OutOfMemory);
    }
    const LockedBlock locked(block_, blockUsed_);
    writeU32(locked.bytes(), ImporterBlock::kTotalBytes, blockUsed_);
    writeU32(locked.bytes(), ImporterBlock::kHeaderSize, static_cast<std::uint32_t>(ImporterBlock::kHeaderBytes));
    writeU32(locked.bytes(), ImporterBlock::kRecordCount, recordCount);
}

HGLOBAL OutputBlock::release() {
    HGLOBAL handed = block_;
    block_ = nullptr;
    return handed;
}

}  // namespace cssfilter
