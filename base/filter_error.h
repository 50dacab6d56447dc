// The filter's only error mechanism: a conversion raises a FilterError code by
// throwing it, everything on the way releases what it owns, and the two
// conversion exports turn it into their 16-bit result.
#pragma once

#include <cstdint>

namespace cssfilter {

enum class FilterError : std::uint16_t {
    None = 0,
    BadInput = 1,            // bad input text or host data
    OutOfMemory = 3,         // a global-memory block for the output could not be had
    OutputFailed = 5,        // the output file or the output pointer failed
    General = 9,             // anything else
    VersionTooNew = 10,      // host data newer than the filter reads
    StyleNameNotSelector = 11,  // a style name that cannot be written as a CSS selector
};

[[noreturn]] inline void raise(FilterError code) { throw code; }

inline std::uint16_t toResult(FilterError code) { return static_cast<std::uint16_t>(code); }

}  // namespace cssfilter
