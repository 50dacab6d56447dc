// The host's style records as the exporter reads them: the bytes from the
// first record through the end of the last one, and where each record
// starts, so that the walk and a based-on lookup reach any record at once.
// The reduction changes records in a private copy, never in the host block;
// when no record names a style it is based on, nothing can change, and the
// records are read where the host keeps them (its block stays locked for
// the whole export).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/little_endian.h"

namespace cssfilter {

class StyleRecords {
public:
    StyleRecords() = default;
    // `starts` holds the offset of every record in `bytes` followed by the
    // end of the last one; records lie back to back. The records are copied
    // when `copy`; otherwise `bytes` must outlive this object and the
    // records cannot be changed.
    StyleRecords(ConstBytes bytes, std::vector<std::size_t> starts, bool copy)
        : owned_(copy ? std::vector<std::uint8_t>(bytes.begin(), bytes.end()) : std::vector<std::uint8_t>()),
          bytes_(copy ? ConstBytes(owned_) : bytes),
          starts_(std::move(starts)) {}
    StyleRecords(StyleRecords&&) = default;
    StyleRecords& operator=(StyleRecords&&) = default;
    StyleRecords(const StyleRecords&) = delete;
    StyleRecords& operator=(const StyleRecords&) = delete;

    std::size_t count() const { return starts_.empty() ? 0 : starts_.size() - 1; }

    // Record `index`, counted from 0, exactly recordSize bytes long.
    ConstBytes record(std::size_t index) const {
        return bytes_.subspan(starts_[index], starts_[index + 1] - starts_[index]);
    }
    // The same for changing it; only for a copy.
    MutableBytes changeableRecord(std::size_t index) {
        return MutableBytes(owned_).subspan(starts_[index], starts_[index + 1] - starts_[index]);
    }

    // The bytes from the start of record `index` to the end of the copy. A
    // name read up to its zero unit may run on past its own record, into
    // the next one, exactly as the records lie in the copy.
    ConstBytes fromRecord(std::size_t index) const { return bytes_.subspan(starts_[index]); }

private:
    // A moved vector keeps its buffer, so a view of it stays valid.
    std::vector<std::uint8_t> owned_;
    ConstBytes bytes_;
    std::vector<std::size_t> starts_;
};

}  // namespace cssfilter
