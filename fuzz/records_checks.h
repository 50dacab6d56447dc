// The property the records reader's fuzz target checks, shared with the
// regression tests of tests/hostile: any data is read or refused cleanly,
// the C API and the reader agree, and records that were read are written
// and read again without a change.
#pragma once

#include <string>

#include "base/little_endian.h"

namespace cssfilter::fuzzing {

// Empty when every property holds, else what failed.
std::string checkRecordsReader(ConstBytes data);

}  // namespace cssfilter::fuzzing
