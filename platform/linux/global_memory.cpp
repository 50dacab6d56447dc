// Movable global memory with the contracts of the Windows functions.
//
// A movable block's handle is the address of its control record, never the
// address of its bytes: callers must lock the block to reach them. Every live
// handle is kept in a registry, so that null, foreign and freed handles are
// recognised and refused instead of being followed.
//
// To catch callers that keep an address across a reallocation, a block's
// bytes move to a new allocation whenever its size changes, and the bytes
// left behind are overwritten before they are released. Large blocks (64 KiB
// and more) live in mappings of their own instead, which are resized with
// mremap and may keep their address: copying and overwriting megabytes on
// every resize would make a block that grows step by step cost time
// quadratic in its size. The kernel hands out such pages zeroed and maps
// them only when first touched, so a large zero-initialised block costs
// nothing for the bytes its owner never writes, and a freed one is unmapped
// (any later access faults). Bytes that are not asked to be zero are filled
// with a visible pattern rather than left as they come.
//
// A large block's mapping is reserved in whole huge pages (2 MiB), aligned
// to one, and while it is at most two of them (4 MiB) the kernel is asked
// to back it with huge pages: a block that grows to a megabyte is then one
// page fault instead of hundreds, which on a virtual machine is most of the
// cost of making it. A mapping grown past 4 MiB keeps the huge pages it has
// and gets ordinary ones for the rest, so a huge page never holds more than
// what a small block leaves unused of it. Growth inside the reservation
// needs no system call at all; a shrink gives back the whole huge pages it
// no longer needs.
//
// GMEM_FIXED blocks follow Windows too: the handle is the address of the
// bytes, GlobalLock returns it without counting, and a fixed block can
// only be given another size with GMEM_MOVEABLE, which may return a new
// handle.
//
// A zero-byte block is valid and locking it gives a usable (if empty)
// address; Windows would return null for a discarded movable block.
//
// For tests, one block at a time can be placed right in front of an
// inaccessible page (placeNextBlockBeforeGuardPage), so that a read past its
// end faults instead of going unnoticed.
//
// The filter is single-threaded, but a mutex keeps the registry consistent if
// a host calls from several threads.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/test_hooks.h"
#include "platform/win32.h"

namespace {

constexpr std::uint32_t movableFlag = GMEM_MOVEABLE;
constexpr std::uint32_t zeroInitFlag = GMEM_ZEROINIT;
constexpr std::uint32_t modifyFlag = 0x0080u;  // GMEM_MODIFY: change flags only

constexpr unsigned char uninitialisedByte = 0xA5;
constexpr unsigned char releasedByte = 0xDD;

struct Block {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    unsigned locks = 0;
    bool fixed = false;
    // The mapping of a large block, whose bytes start it (`ownMapping`), or
    // of a block whose bytes end in front of a guard page.
    void* mapping = nullptr;
    std::size_t mappingSize = 0;
    bool ownMapping = false;
    // Of a large block's mapping, the bytes that may hold something other
    // than zero: the largest size the block has had since it was mapped.
    std::size_t usedBytes = 0;
};

struct Registry {
    std::mutex mutex;
    // Key: the handle. Movable blocks: the control record's address;
    // fixed blocks: the bytes' address.
    std::unordered_map<HGLOBAL, std::unique_ptr<Block>> blocks;
    long memorySuccessesLeft = -1;  // negative: never fail
    long lockSuccessesLeft = -1;
    bool guardNextBlock = false;
};

// Never destroyed: a host may free blocks from its own static destructors.
Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

// One more call of a counted kind: true when it must fail.
bool consumeSuccess(long& successesLeft) {
    if (successesLeft < 0) return false;
    if (successesLeft == 0) return true;
    --successesLeft;
    return false;
}

Block* find(Registry& r, HGLOBAL handle) {
    if (handle == nullptr) return nullptr;
    auto it = r.blocks.find(handle);
    return it == r.blocks.end() ? nullptr : it->second.get();
}

// At least one byte, so that even an empty block has a distinct address.
unsigned char* allocateBytes(std::size_t size) {
    return static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
}

void fillNewBytes(unsigned char* from, std::size_t count, std::uint32_t flags) {
    std::memset(from, (flags & zeroInitFlag) != 0 ? 0 : uninitialisedByte, count);
}

void releaseBytes(unsigned char* bytes, std::size_t size) {
    if (bytes == nullptr) return;
    std::memset(bytes, releasedByte, size);
    std::free(bytes);
}

// Maps whole pages for `size` bytes plus one more page, makes that last page
// inaccessible and puts the bytes right in front of it.
bool placeBeforeGuardPage(Block& block, std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t dataPages = (size + page - 1) / page;
    const std::size_t total = (dataPages + 1) * page;
    void* mapping = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return false;
    auto* start = static_cast<unsigned char*>(mapping);
    if (::mprotect(start + dataPages * page, page, PROT_NONE) != 0) {
        ::munmap(mapping, total);
        return false;
    }
    block.mapping = mapping;
    block.mappingSize = total;
    block.bytes = start + dataPages * page - size;
    return true;
}

// Releases the bytes of a block, wherever they were placed.
void releaseBlockBytes(Block& block) {
    if (block.mapping == nullptr) {
        releaseBytes(block.bytes, block.size);
    } else {
        ::munmap(block.mapping, block.mappingSize);
        block.mapping = nullptr;
        block.mappingSize = 0;
        block.ownMapping = false;
        block.usedBytes = 0;
    }
    block.bytes = nullptr;
}

HGLOBAL handleOf(Block& block) {
    return block.fixed ? static_cast<HGLOBAL>(block.bytes) : static_cast<HGLOBAL>(&block);
}

constexpr std::size_t largeBlockBytes = std::size_t{64} << 10;
constexpr std::size_t hugePageBytes = std::size_t{2} << 20;
constexpr std::size_t hugeBackedBytes = 2 * hugePageBytes;

// Whole huge pages for `size` bytes; 0 when a size that large cannot be
// rounded up (no mapping could hold it anyway).
std::size_t wholeHugePages(std::size_t size) {
    if (size > static_cast<std::size_t>(-1) - (hugePageBytes - 1)) return 0;
    return (size + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
}

// Address space for `bytes` (whole huge pages) starting on a huge-page
// boundary, or null. Maps a huge page more than needed and gives back the
// parts before and after the aligned range.
unsigned char* reserveHugeAligned(std::size_t bytes) {
    if (bytes == 0 || bytes > static_cast<std::size_t>(-1) - hugePageBytes) return nullptr;
    void* raw = ::mmap(nullptr, bytes + hugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto rawStart = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t alignedStart = (rawStart + hugePageBytes - 1) & ~std::uintptr_t{hugePageBytes - 1};
    const std::size_t before = alignedStart - rawStart;
    auto* aligned = static_cast<unsigned char*>(raw) + before;
    if (before != 0) ::munmap(raw, before);
    if (hugePageBytes - before != 0) ::munmap(aligned + bytes, hugePageBytes - before);
    return aligned;
}

// Asks for huge pages in a mapping of at most hugeBackedBytes, and for
// ordinary ones in a larger mapping, whose huge pages (those it had before
// it grew) stay as they are. The advice covers the whole mapping: mremap
// cannot resize a mapping that advice has split in parts. Only advice:
// without transparent huge pages the mapping works the same.
void adviseHugePages(unsigned char* mapping, std::size_t total) {
    ::madvise(mapping, total, total <= hugeBackedBytes ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
}

// Gives a large block a mapping of its own for `size` bytes, zero from the
// kernel; the pattern is written only when zeros were not asked for.
bool mapLargeBlock(Block& block, std::size_t size, std::uint32_t flags) {
    const std::size_t total = wholeHugePages(size);
    unsigned char* mapping = reserveHugeAligned(total);
    if (mapping == nullptr) return false;
    adviseHugePages(mapping, total);
    block.mapping = mapping;
    block.mappingSize = total;
    block.ownMapping = true;
    block.bytes = mapping;
    block.usedBytes = size;
    if ((flags & zeroInitFlag) == 0) fillNewBytes(block.bytes, size, flags);
    return true;
}

// Moves a large block's bytes into a reservation of `total` bytes (whole
// huge pages, more than it has): the kernel moves the pages themselves, so
// nothing is copied. False, with the block unchanged, when memory runs out.
bool moveLargeMapping(Block& block, std::size_t total) {
    unsigned char* target = reserveHugeAligned(total);
    if (target == nullptr) return false;
    void* moved = ::mremap(block.mapping, block.mappingSize, total, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved == MAP_FAILED) {
        ::munmap(target, total);
        return false;
    }
    block.mapping = moved;
    block.mappingSize = total;
    block.bytes = static_cast<unsigned char*>(moved);
    adviseHugePages(block.bytes, total);
    return true;
}

// Resizes a large block inside its reservation, or in a larger one. The old
// bytes are kept up to the smaller size; of the added bytes, those the block
// has held before (which may keep what a larger block left there) are
// filled, those past them are zero already. A shrink gives back the huge
// pages past the new size. False, with the block unchanged, when memory
// runs out.
bool remapLargeBlock(Block& block, std::size_t size, std::uint32_t flags) {
    const std::size_t total = wholeHugePages(size);
    if (total == 0) return false;
    if (total > block.mappingSize) {
        if (!moveLargeMapping(block, total)) return false;
    } else if (total < block.mappingSize) {
        ::munmap(block.bytes + total, block.mappingSize - total);
        block.mappingSize = total;
        if (block.usedBytes > total) block.usedBytes = total;
    }
    if (size > block.size) {
        const std::size_t heldBefore = block.usedBytes < size ? block.usedBytes : size;
        if (heldBefore > block.size) fillNewBytes(block.bytes + block.size, heldBefore - block.size, flags);
        if ((flags & zeroInitFlag) == 0 && size > heldBefore) {
            fillNewBytes(block.bytes + heldBefore, size - heldBefore, flags);
        }
    }
    if (size > block.usedBytes) block.usedBytes = size;
    block.size = size;
    return true;
}

// Gives the block `size` bytes at a new address; the old bytes are kept
// up to the smaller size. False, with the block unchanged, when memory runs out.
bool moveBlock(Block& block, std::size_t size, std::uint32_t flags) {
    if (block.ownMapping && size >= largeBlockBytes) return remapLargeBlock(block, size, flags);
    Block moved;
    if (size >= largeBlockBytes) {
        if (!mapLargeBlock(moved, size, flags | zeroInitFlag)) return false;
    } else {
        moved.bytes = allocateBytes(size);
        if (moved.bytes == nullptr) return false;
    }
    std::size_t kept = size < block.size ? size : block.size;
    if (kept != 0) std::memcpy(moved.bytes, block.bytes, kept);
    if (size > kept && (size < largeBlockBytes || (flags & zeroInitFlag) == 0)) {
        fillNewBytes(moved.bytes + kept, size - kept, flags);
    }
    releaseBlockBytes(block);
    block.bytes = moved.bytes;
    block.mapping = moved.mapping;
    block.mappingSize = moved.mappingSize;
    block.ownMapping = moved.ownMapping;
    block.usedBytes = moved.usedBytes;
    block.size = size;
    return true;
}

}  // namespace

extern "C" {

CSSFILTER_API HGLOBAL GlobalAlloc(std::uint32_t flags, std::size_t bytes) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    if (consumeSuccess(r.memorySuccessesLeft)) return nullptr;
    auto block = std::make_unique<Block>();
    const bool guarded = r.guardNextBlock;
    r.guardNextBlock = false;
    if (guarded) {
        if (!placeBeforeGuardPage(*block, bytes)) return nullptr;
        fillNewBytes(block->bytes, bytes, flags);
    } else if (bytes >= largeBlockBytes) {
        if (!mapLargeBlock(*block, bytes, flags)) return nullptr;
    } else {
        block->bytes = allocateBytes(bytes);
        if (block->bytes == nullptr) return nullptr;
        fillNewBytes(block->bytes, bytes, flags);
    }
    block->size = bytes;
    block->fixed = (flags & movableFlag) == 0;
    HGLOBAL handle = handleOf(*block);
    r.blocks.emplace(handle, std::move(block));
    return handle;
}

CSSFILTER_API HGLOBAL GlobalReAlloc(HGLOBAL handle, std::size_t bytes, std::uint32_t flags) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = find(r, handle);
    if (block == nullptr) return nullptr;
    if ((flags & modifyFlag) != 0) return handle;
    if (consumeSuccess(r.memorySuccessesLeft)) return nullptr;
    if (!block->fixed) return moveBlock(*block, bytes, flags) ? handle : nullptr;
    // A fixed block's handle is its address: it may only move when allowed,
    // and otherwise only shrinks in place.
    if ((flags & movableFlag) == 0) {
        if (bytes > block->size) return nullptr;
        std::memset(block->bytes + bytes, releasedByte, block->size - bytes);
        block->size = bytes;
        return handle;
    }
    auto owner = std::move(r.blocks.find(handle)->second);
    r.blocks.erase(handle);
    bool moved = moveBlock(*owner, bytes, flags);
    HGLOBAL result = handleOf(*owner);
    r.blocks.emplace(result, std::move(owner));
    return moved ? result : nullptr;
}

CSSFILTER_API void* GlobalLock(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = find(r, handle);
    if (block == nullptr) return nullptr;
    if (consumeSuccess(r.lockSuccessesLeft) || consumeSuccess(r.memorySuccessesLeft)) return nullptr;
    if (!block->fixed) ++block->locks;
    return block->bytes;
}

// Nonzero while the block stays locked; 0 when the last lock ends, for an
// unlocked or fixed block and for an invalid handle.
CSSFILTER_API int GlobalUnlock(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = find(r, handle);
    if (block == nullptr || block->locks == 0) return 0;
    --block->locks;
    return block->locks != 0 ? 1 : 0;
}

CSSFILTER_API std::size_t GlobalSize(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = find(r, handle);
    return block == nullptr ? 0 : block->size;
}

// Null on success (a locked block is freed too, as on Windows); the handle
// itself when it is not a live block.
CSSFILTER_API HGLOBAL GlobalFree(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = find(r, handle);
    if (block == nullptr) return handle;
    releaseBlockBytes(*block);
    r.blocks.erase(handle);
    return nullptr;
}

}  // extern "C"

namespace platform_testing {

void failGlobalMemoryAfter(long successes) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.memorySuccessesLeft = successes;
}

void failGlobalLockAfter(long successes) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.lockSuccessesLeft = successes;
}

void resetGlobalMemoryFailures() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.memorySuccessesLeft = -1;
    r.lockSuccessesLeft = -1;
}

std::size_t liveGlobalBlocks() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    return r.blocks.size();
}

void placeNextBlockBeforeGuardPage() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.guardNextBlock = true;
}

unsigned globalLockCount(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = find(r, handle);
    return block == nullptr ? 0 : block->locks;
}

}  // namespace platform_testing
