/*
 * Packs records back to back in one buffer, keeping recordStart_ + recordBytes_ equal to
 * stagingUsed_, so that a flush can split finished bytes from the current record.
 */
#include "import/staging_buffer.h"

#include <algorithm>
#include <cstring>

namespace cssfilter {

StagingBuffer::StagingBuffer(OutputBlock& block) : block_(block), staging_(kInitialBytes) {}

void StagingBuffer::beginRecord() {
    recordStart_ = stagingUsed_;
    recordBytes_ = 0;
}

void StagingBuffer::append(ConstBytes bytes) {
    if (bytes.size() > staging_.size() - stagingUsed_) makeRoom(bytes.size());
    if (!bytes.empty()) std::memcpy(staging_.data() + recordStart_ + recordBytes_, bytes.data(), bytes.size());
    recordBytes_ += bytes.size();
    stagingUsed_ += bytes.size();
}

void StagingBuffer::makeRoom(std::size_t n) {
    // Afterwards the current record starts at 0, so growth below copies that record alone.
    if (recordStart_ != 0) flushStaging(false);
    if (n <= staging_.size() - stagingUsed_) return;

    // A new buffer of exactly the size needed (resizing would leave slack).
    std::vector<std::uint8_t> grown(stagingUsed_ + n);
    std::copy(staging_.begin(), staging_.begin() + static_cast<std::ptrdiff_t>(stagingUsed_), grown.begin());
    staging_.swap(grown);
    recordStart_ = stagingUsed_ - recordBytes_;
}

void StagingBuffer::flushStaging(bool all) {
    // With 63000 bytes used and a current record of 2000, false sends 61000 and keeps 2000.
    const std::size_t k = all ? stagingUsed_ : stagingUsed_ - recordBytes_;
    if (k == 0) return;
    block_.appendRecords(ConstBytes(staging_.data(), k));
    if (k == stagingUsed_) {
        recordBytes_ = 0;
    } else {
        // The ranges overlap when the record is longer than k, hence memmove.
        std::memmove(staging_.data(), staging_.data() + k, recordBytes_);
    }
    stagingUsed_ = recordBytes_;
    recordStart_ = 0;
}

// The span goes stale once an append or flush moves the record.
MutableBytes StagingBuffer::currentRecord() { return MutableBytes(staging_).subspan(recordStart_, recordBytes_); }

}  // namespace cssfilter
