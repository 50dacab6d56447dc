// The command's heap, set up to be backed by huge pages for a small
// conversion.
#pragma once

#include <cstddef>

namespace cssfilter::cli {

// Called before a conversion of `inputBytes` of input; acts once per
// process, and only for an input of at most kSmallConversionBytes. Where
// the C library and the kernel allow it (glibc on Linux with transparent
// huge pages on request), the heap's next 4 MiB from a huge-page boundary
// are reserved and marked for huge pages, and the heap is no longer
// trimmed. Elsewhere, for a larger input, or if any step is refused, the
// heap stays as it was; nothing else changes.
void backHeapWithHugePages(std::size_t inputBytes);

inline constexpr std::size_t kSmallConversionBytes = std::size_t{1} << 20;

}  // namespace cssfilter::cli
