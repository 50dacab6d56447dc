// The walk over one style record and its attribute records, shared by the
// readers of the two containers. Internal to the reader.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "records/host_records.h"

namespace cssfilter::records {

// Where the bytes a record may use end, and how to say so in a message.
struct Bound {
    std::size_t end;
    std::string description;  // "the data's end at byte 300"
};

// Appends the record at `offset` (style number `number`), which must lie
// entirely before `bound.end`, to `styles`. Raises RecordsError where it
// stops making sense; a record whose fixed part was sound is appended
// before its attribute records are read.
void readStyleRecord(ConstBytes data, std::size_t offset, const Bound& bound, std::size_t number,
                     std::vector<StyleEntry>& styles);

}  // namespace cssfilter::records
