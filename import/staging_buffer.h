// Where style records are built before they go into the output block.
//
// The buffer holds, from its start, zero or more finished records followed
// by the bytes of the record being built. It starts with 64000 bytes; when
// an append does not fit, the finished records are moved into the output
// block first, and only if the current record alone still does not fit does
// the buffer grow, to exactly the size needed. So records reach the output
// block in a few large batches, in order, and a record is never split.
#pragma once

#include <cstdint>
#include <vector>

#include "base/little_endian.h"
#include "import/output_block.h"

namespace cssfilter {

class StagingBuffer {
public:
    static constexpr std::size_t kInitialBytes = 64000;

    // Allocates the initial 64000 bytes.
    explicit StagingBuffer(OutputBlock& block);
    StagingBuffer(const StagingBuffer&) = delete;
    StagingBuffer& operator=(const StagingBuffer&) = delete;

    // The next bytes appended belong to a new record.
    void beginRecord();
    // Adds bytes to the current record; FilterError 3 when moving finished
    // records into the output block fails.
    void append(ConstBytes bytes);
    // Moves the finished records (with `all`, the current one too) into the
    // output block.
    void flushStaging(bool all);

    // The bytes of the current record so far.
    MutableBytes currentRecord();

    std::size_t capacity() const { return staging_.size(); }
    std::size_t used() const { return stagingUsed_; }

private:
    void makeRoom(std::size_t n);

    OutputBlock& block_;
    // All of it is room: its size is the capacity.
    std::vector<std::uint8_t> staging_;
    std::size_t stagingUsed_ = 0;
    std::size_t recordStart_ = 0;  // offset of the current record
    std::size_t recordBytes_ = 0;  // bytes of the current record already here
};

}  // namespace cssfilter
