// The walk over one style record and its attribute records, shared by the
// two containers' decoders. Internal to the decoder.
#pragma once

#include <cstddef>
#include <string>

#include "base/little_endian.h"
#include "tools/hostblock/decoded_block.h"

namespace cssfilter::hostblock {

// Where the bytes a record may use end, and how to say so in a message.
struct Bound {
    std::size_t end;
    std::string description;  // "the data ends at byte 300"
};

// Appends the record at `offset` (style number `index`), which must lie
// entirely before `bound.end`, to `styles`. Raises DecodeError where it
// stops making sense; a record whose fixed part was sound is appended
// before its attribute records are read.
void decodeStyleRecord(ConstBytes data, std::size_t offset, const Bound& bound, std::size_t index,
                       std::vector<DecodedStyle>& styles);

// The attribute records of a record, from `begin` up to `recordEnd`.
// Appends what it decoded to `out` before it raises.
void decodeAttributes(ConstBytes data, std::size_t begin, std::size_t recordEnd, std::vector<DecodedAttribute>& out);

// A field of a u8/u16/u32/i16/i32 at `offset`, all known to lie in `data`.
DecodedField integerField(std::string name, std::size_t offset, std::int64_t value, std::string readable);

}  // namespace cssfilter::hostblock
