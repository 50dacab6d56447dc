// Storage for the style sheet model: its small objects (selectors,
// declarations, rules), the buffers of their lists, and their texts, which
// a large style sheet makes by the hundred thousand and frees all at once
// with its style sheet.
//
// Objects and buffers of up to 64 bytes are carved out of chunks, one series
// per size class of 16 bytes (64 KiB, doubling up to 4 MiB), and reused
// through a free list per class, so making one costs a few instructions and
// no allocator header. Texts are copied end to end into chunks of their own
// and stay where they are. When the last object or buffer is given back (at
// the end of a conversion) every chunk, texts included, goes back to the
// system. Larger objects and buffers go to the ordinary allocator.
//
// The pool is process-wide and unguarded, like the reader's scanner state:
// conversions must not overlap (the host calls the exports one at a time).
// Under AddressSanitizer everything goes to the ordinary allocator, each
// text to a block of its own, so that a use after free is still caught.
#pragma once

#include <cstddef>
#include <new>
#include <string_view>

namespace cssfilter::object_pool {

// Objects and buffers of at most this size are pooled.
inline constexpr std::size_t kLargestPooled = 64;

void* allocate(std::size_t bytes);
void deallocate(void* object, std::size_t bytes) noexcept;

// A copy of `text` for a model object, which must give it back with
// releaseText when it is destroyed. The copy lives until then, and at least
// until the pool's objects are all gone; it never moves.
std::string_view keepText(std::string_view text);
void releaseText(std::string_view copy) noexcept;

// Whether objects are pooled at all (not under AddressSanitizer), and how
// many objects and buffers are handed out and not yet returned (for tests).
bool pooling();
std::size_t liveObjects();

// The allocator of the model's lists: their buffers come from the pool.
template <typename T>
struct ListAllocator {
    using value_type = T;
    ListAllocator() = default;
    template <typename U>
    ListAllocator(const ListAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(object_pool::allocate(count * sizeof(T)));
    }
    void deallocate(T* buffer, std::size_t count) noexcept { object_pool::deallocate(buffer, count * sizeof(T)); }

    template <typename U>
    bool operator==(const ListAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace cssfilter::object_pool

// The class-wide operators for a class of the model.
#define CSSFILTER_POOLED_OBJECT                                                                                    \
    static void* operator new(std::size_t bytes) { return ::cssfilter::object_pool::allocate(bytes); }              \
    static void operator delete(void* object, std::size_t bytes) noexcept {                                      \
        ::cssfilter::object_pool::deallocate(object, bytes);                                                     \
    }
