// Decoded host data as text for a person: the container, then per style its
// fields in human units, its attribute records and its frame. Also used by
// tests to show records when a comparison fails.
#pragma once

#include <string>

#include "tools/hostblock/decoded_block.h"

namespace cssfilter::hostblock {

// Everything decoded; the error, if any, is not included (see errorText).
std::string dumpText(const DecodedBlock& block);

// "byte 286: expected ..., found ..." or empty.
std::string errorText(const DecodedBlock& block);

}  // namespace cssfilter::hostblock
