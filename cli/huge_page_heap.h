// The command's heap, set up to be backed by huge pages for a small
// conversion.
#pragma once

#include <cstddef>

namespace cssfilter::cli {

// Called before a conversion of `inputBytes` of input; acts once per
// process, and only for an input from kSmallestForHugePages up to
// kSmallConversionBytes. Where the C library and the kernel allow it (glibc
// on Linux with transparent huge pages on request), the heap's next 4 MiB
// from a huge-page boundary are reserved and marked for huge pages, and the
// heap is no longer trimmed. Elsewhere, for a smaller or larger input, or
// if any step is refused, the heap stays as it was; nothing else changes.
void backHeapWithHugePages(std::size_t inputBytes);

inline constexpr std::size_t kSmallConversionBytes = std::size_t{1} << 20;
// Below this a conversion touches fewer small pages than it costs to clear
// one huge page.
inline constexpr std::size_t kSmallestForHugePages = std::size_t{32} << 10;

}  // namespace cssfilter::cli
