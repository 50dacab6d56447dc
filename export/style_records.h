// The exporter's private copy of the host's style records: the bytes from
// the first record through the end of the last one, and where each record
// starts, so that the walk and a based-on lookup reach any record at once.
// The reduction changes records here, never in the host block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "hostdata/little_endian.h"

namespace cssfilter {

class StyleRecords {
public:
    StyleRecords() = default;
    // `starts` holds the offset of every record in `bytes` followed by the
    // end of the last one; records lie back to back.
    StyleRecords(std::vector<std::uint8_t> bytes, std::vector<std::size_t> starts)
        : bytes_(std::move(bytes)), starts_(std::move(starts)) {}

    std::size_t count() const { return starts_.empty() ? 0 : starts_.size() - 1; }

    // Record `index`, counted from 0, exactly recordSize bytes long.
    MutableBytes record(std::size_t index) {
        return MutableBytes(bytes_).subspan(starts_[index], starts_[index + 1] - starts_[index]);
    }
    ConstBytes record(std::size_t index) const {
        return ConstBytes(bytes_).subspan(starts_[index], starts_[index + 1] - starts_[index]);
    }

    // The bytes from the start of record `index` to the end of the copy. A
    // name read up to its zero unit may run on past its own record, into
    // the next one, exactly as the records lie in the copy.
    ConstBytes fromRecord(std::size_t index) const { return ConstBytes(bytes_).subspan(starts_[index]); }

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> starts_;
};

}  // namespace cssfilter
