// The pieces of a decoded block made from the records library's typed
// records: one style with its fields in human units, its attribute records
// and its frame. Internal to the decoder.
#pragma once

#include <cstddef>
#include <string>

#include "records/host_records.h"
#include "tools/hostblock/decoded_block.h"

namespace cssfilter::hostblock {

// Style number `number` (counted from 1): the head fields, then the fields
// that are always meaningful and those whose mask bit is set, in layout
// order, then the attribute records.
DecodedStyle decodedStyle(const records::StyleEntry& style, std::size_t number);

// A field of a u8/u16/u32/i16/i32 at `offset`.
DecodedField integerField(std::string name, std::size_t offset, std::int64_t value, std::string readable);

}  // namespace cssfilter::hostblock
