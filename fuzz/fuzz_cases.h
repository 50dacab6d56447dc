// The four fuzzed cases: each takes the fuzzer's bytes, drives the filter
// with them and checks what must hold. An empty result means every property
// held; otherwise it says which one failed. The libFuzzer targets abort on a
// failure, and the regression tests replay stored inputs through the same
// functions, so a finding stays a test.
#pragma once

#include <string>

#include "base/little_endian.h"

namespace cssfilter::fuzzing {

// The bytes as a zero-terminated narrow text.
std::string checkNarrowImport(ConstBytes input);

// The bytes as UTF-16 units, imported with a little-endian and with a
// big-endian byte-order mark: both give the same result, and the same as
// the narrow text where every unit is a character of its own in the code page.
std::string checkUtf16Import(ConstBytes input);

// A control head and style records, wrapped into a host block (see
// export_input.h) and exported.
std::string checkExport(ConstBytes input);

// The bytes as CSS: imported, the records wrapped into a host block,
// exported, and the CSS written imported again.
std::string checkRoundTrip(ConstBytes input);

}  // namespace cssfilter::fuzzing
