// A small conversion builds its style sheet model out of many small
// allocations and a few arrays, all of it touched once and freed at the
// end. On a virtual machine a fresh 4 KiB page costs about two microseconds
// to fault in, as much as the conversion spends on a few hundred bytes of
// CSS, while one huge page (2 MiB) costs about as much as twenty small ones.
// So for an input of up to a megabyte, whose heap fits in two huge pages,
// the command asks for them (unless the input is so small that its heap
// is a few small pages, which cost less than clearing a huge one):
//
// - the heap is grown once by a reservation that reaches 4 MiB past its
//   next huge-page boundary; that costs address space only, as its pages
//   are faulted in when first used;
// - the bytes up to the boundary go to one allocation that is never
//   touched, so that what is allocated next starts on the boundary, and
//   from there the kernel is asked for huge pages;
// - the heap is no longer trimmed, which would give the reservation back
//   at the first free and cut the huge pages up: the process is
//   short-lived.
//
// A larger input keeps the ordinary heap, which gives memory back as it
// goes: there the huge pages would cost memory (what the conversion frees
// stays) for a small part of the time.
#include "cli/huge_page_heap.h"

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace cssfilter::cli {

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
constexpr std::uintptr_t kHugeRegion = 2 * kHugePage;
constexpr std::uintptr_t kProbeBytes = std::uintptr_t{64} << 10;
// More than the allocator's header and alignment around one allocation.
constexpr std::uintptr_t kChunkOverhead = 16;
// glibc's own padding of a heap extension, restored after the reservation.
constexpr int kUsualTopPad = 128 << 10;
constexpr int kNeverTrim = 1 << 30;

std::uintptr_t nextHugeBoundary(std::uintptr_t at) { return (at + kHugePage - 1) & ~(kHugePage - 1); }

void reserveHugeRegion() {
    if (mallopt(M_TRIM_THRESHOLD, kNeverTrim) == 0) return;
    if (mallopt(M_TOP_PAD, static_cast<int>(kHugeRegion + 2 * kHugePage)) == 0) return;
    // A block from the top of the heap (larger than anything freed so far),
    // given back and asked for again up to the boundary: the top is where
    // the next allocations come from. Allocating the probe writes a header
    // right behind it, so the boundary lies past that: a huge page is only
    // made where nothing of its range has been touched yet.
    void* probe = std::malloc(kProbeBytes);
    mallopt(M_TOP_PAD, kUsualTopPad);
    if (probe == nullptr) return;
    const auto start = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    const std::uintptr_t boundary = nextHugeBoundary(start + kProbeBytes + kChunkOverhead);
    // Kept for the life of the process, and never touched.
    static void* gap = nullptr;
    gap = std::malloc(boundary - start - 4 * kChunkOverhead);
    if (gap == nullptr) return;

    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (end < boundary + kHugeRegion) return;
    // Only advice: without transparent huge pages the heap works the same.
    madvise(reinterpret_cast<void*>(boundary), kHugeRegion, MADV_HUGEPAGE);
}

}  // namespace

void backHeapWithHugePages(std::size_t inputBytes) {
    static bool done = false;
    if (done) return;
    done = true;
    if (inputBytes >= kSmallestForHugePages && inputBytes <= kSmallConversionBytes) reserveHugeRegion();
}

#else

void backHeapWithHugePages(std::size_t) {}

#endif

}  // namespace cssfilter::cli
