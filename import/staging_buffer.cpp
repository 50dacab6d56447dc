#include "import/staging_buffer.h"

#include <cstring>

namespace cssfilter {

StagingBuffer::StagingBuffer(OutputBlock& block)
    : block_(block), staging_(new std::uint8_t[kInitialBytes]), stagingCapacity_(kInitialBytes) {}

void StagingBuffer::beginRecord() {
    recordStart_ = stagingUsed_;
    recordBytes_ = 0;
}

void StagingBuffer::append(ConstBytes bytes) {
    if (bytes.size() > stagingCapacity_ - stagingUsed_) makeRoom(bytes.size());
    std::memcpy(staging_.get() + recordStart_ + recordBytes_, bytes.data(), bytes.size());
    recordBytes_ += bytes.size();
    stagingUsed_ += bytes.size();
}

void StagingBuffer::makeRoom(std::size_t n) {
    if (recordStart_ != 0) flushStaging(false);
    if (n <= stagingCapacity_ - stagingUsed_) return;

    const std::size_t needed = stagingUsed_ + n;
    std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[needed]);
    std::memcpy(grown.get(), staging_.get(), stagingUsed_);
    staging_ = std::move(grown);
    stagingCapacity_ = needed;
    recordStart_ = stagingUsed_ - recordBytes_;
}

void StagingBuffer::flushStaging(bool all) {
    const std::size_t k = all ? stagingUsed_ : stagingUsed_ - recordBytes_;
    if (k == 0) return;
    block_.appendRecords(ConstBytes(staging_.get(), k));
    if (k == stagingUsed_) {
        recordBytes_ = 0;
    } else {
        std::memmove(staging_.get(), staging_.get() + k, recordBytes_);
    }
    stagingUsed_ = recordBytes_;
    recordStart_ = 0;
}

MutableBytes StagingBuffer::currentRecord() { return MutableBytes(staging_.get() + recordStart_, recordBytes_); }

}  // namespace cssfilter
