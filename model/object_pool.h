// Storage for the style sheet model's small objects: selectors,
// declarations and rules, which a large style sheet makes by the hundred
// thousand and frees all at once with its style sheet. Objects of one size
// are carved out of chunks (64 KiB, doubling up to 4 MiB) and reused through
// a free list, so making one costs a few instructions and no allocator
// header; when the last object is freed (at the end of a conversion) the
// chunks go back to the system. Other sizes go to the ordinary allocator.
//
// The pool is process-wide and unguarded, like the reader's scanner state:
// conversions must not overlap (the host calls the exports one at a time).
// Under AddressSanitizer every object goes to the ordinary allocator, so
// that a use after free is still caught.
#pragma once

#include <cstddef>

namespace cssfilter::object_pool {

// Objects of exactly this size are pooled.
inline constexpr std::size_t kPooledBytes = 48;

void* allocate(std::size_t bytes);
void deallocate(void* object, std::size_t bytes) noexcept;

// Whether objects are pooled at all (not under AddressSanitizer), and how
// many are handed out and not yet returned (for tests).
bool pooling();
std::size_t liveObjects();

}  // namespace cssfilter::object_pool

// The class-wide operators for a class of the model.
#define CSSFILTER_POOLED_OBJECT                                                                                    \
    static void* operator new(std::size_t bytes) { return ::cssfilter::object_pool::allocate(bytes); }              \
    static void operator delete(void* object, std::size_t bytes) noexcept {                                      \
        ::cssfilter::object_pool::deallocate(object, bytes);                                                     \
    }
