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
    }
    block.bytes = nullptr;
}

HGLOBAL handleOf(Block& block) {
    return block.fixed ? static_cast<HGLOBAL>(block.bytes) : static_cast<HGLOBAL>(&block);
}

constexpr std::size_t largeBlockBytes = std::size_t{64} << 10;

std::size_t wholePages(std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

// Gives a large block a mapping of its own for `size` bytes, zero from the
// kernel; the pattern is written only when zeros were not asked for.
bool mapLargeBlock(Block& block, std::size_t size, std::uint32_t flags) {
    const std::size_t total = wholePages(size);
    void* mapping = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return false;
    block.mapping = mapping;
    block.mappingSize = total;
    block.ownMapping = true;
    block.bytes = static_cast<unsigned char*>(mapping);
    if ((flags & zeroInitFlag) == 0) fillNewBytes(block.bytes, size, flags);
    return true;
}

// Resizes a large block's mapping, in place where the kernel can. The old
// bytes are kept up to the smaller size; of the added bytes, those on pages
// the block had already (which may hold what a larger block left there) are
// filled, those on new pages are zero already. False, with the block
// unchanged, when memory runs out.
bool remapLargeBlock(Block& block, std::size_t size, std::uint32_t flags) {
    const std::size_t total = wholePages(size);
    void* resized = block.mappingSize == total ? block.mapping
                                               : ::mremap(block.mapping, block.mappingSize, total, MREMAP_MAYMOVE);
    if (resized == MAP_FAILED) return false;
    auto* bytes = static_cast<unsigned char*>(resized);
    if (size > block.size) {
        const std::size_t mappedBefore = block.mappingSize < size ? block.mappingSize : size;
        if (mappedBefore > block.size) fillNewBytes(bytes + block.size, mappedBefore - block.size, flags);
        if ((flags & zeroInitFlag) == 0 && size > mappedBefore) {
            fillNewBytes(bytes + mappedBefore, size - mappedBefore, flags);
        }
    }
    block.mapping = resized;
    block.mappingSize = total;
    block.bytes = bytes;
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
