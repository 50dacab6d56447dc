// Sizes of the largest hostile cases. Optimised builds run them at full
// size; debug and sanitizer builds, which run every allocation many times
// slower, at a tenth of it. Both are far beyond what a quadratic step could
// finish in the time a test has, which is what these cases are there to show.
#pragma once

#include <cstddef>

namespace cssfilter::hostile {

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr std::size_t kExtremeDivisor = 10;
#else
constexpr std::size_t kExtremeDivisor = 1;
#endif

constexpr std::size_t extremeCount(std::size_t full) { return full / kExtremeDivisor; }

}  // namespace cssfilter::hostile
