// Movable global memory with the contracts of the Windows functions, on the
// C heap.
//
// A movable block's handle is the address of its control record, never the
// address of its bytes: callers must lock the block to reach them. Every live
// handle is kept in a registry, so that null, foreign and freed handles are
// recognised and refused instead of being followed.
//
// A block's bytes come from malloc and are resized with realloc, which keeps
// the contents and, when it fails, leaves the old bytes as they were. The
// bytes a resize adds are zeroed when GMEM_ZEROINIT asks for it; bytes that
// are not asked to be zero are filled with a visible pattern rather than left
// as they come, so that a caller relying on zeros it didn't ask for is seen.
// (A caller that keeps an address across a reallocation is caught by the
// sanitizer builds, whose realloc always moves the bytes.)
//
// GMEM_FIXED blocks follow Windows too: the handle is the address of the
// bytes, GlobalLock returns it without counting, and a fixed block can only
// be given another size with GMEM_MOVEABLE, which may return a new handle.
//
// A zero-byte block is valid and locking it gives a usable (if empty)
// address; Windows would return null for a discarded movable block.
//
// For tests, the test build of this layer can place one block right in
// front of an inaccessible page (platform/test_hooks.h), so that a read past
// its end faults instead of going unnoticed.
//
// Every function may be called from any thread: one mutex guards the
// registry and the blocks in it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/linux/test_hook_points.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"

namespace {

namespace hooks = cssfilter::platform_hooks;

constexpr std::uint32_t movableFlag = GMEM_MOVEABLE;
constexpr std::uint32_t zeroInitFlag = GMEM_ZEROINIT;
constexpr std::uint32_t modifyFlag = 0x0080u;  // GMEM_MODIFY: change flags only

constexpr unsigned char uninitialisedByte = 0xA5;

// What malloc can be asked for at all; larger sizes fail here, before they
// reach an allocator that might treat them as an error of the program.
constexpr std::size_t largestBlock = static_cast<std::size_t>(PTRDIFF_MAX);

void fillNewBytes(unsigned char* from, std::size_t count, std::uint32_t flags) {
    std::memset(from, (flags & zeroInitFlag) != 0 ? 0 : uninitialisedByte, count);
}

// The bytes of one block: on the heap, or (for tests) at the end of a
// mapping of their own that an inaccessible page follows.
class BlockBytes {
public:
    BlockBytes() = default;
    BlockBytes(const BlockBytes&) = delete;
    BlockBytes& operator=(const BlockBytes&) = delete;
    ~BlockBytes() { release(); }

    unsigned char* data() const { return data_; }

    // At least one byte, so that even an empty block has a distinct address.
    bool allocateOnHeap(std::size_t size) {
        data_ = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
        return data_ != nullptr;
    }

    // Maps whole pages for `size` bytes plus one more page, makes that last
    // page inaccessible and puts the bytes right in front of it.
    bool allocateBeforeGuardPage(std::size_t size) {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        if (size > largestBlock - 2 * page) return false;
        const std::size_t dataPages = (size + page - 1) / page;
        const std::size_t total = (dataPages + 1) * page;
        void* mapping = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) return false;
        auto* start = static_cast<unsigned char*>(mapping);
        if (::mprotect(start + dataPages * page, page, PROT_NONE) != 0) {
            ::munmap(mapping, total);
            return false;
        }
        mapping_ = mapping;
        mappingSize_ = total;
        data_ = start + dataPages * page - size;
        return true;
    }

    // New room for `size` bytes that keeps the first `kept` of the old
    // ones; the bytes are unchanged when it fails. A block in front of a
    // guard page moves back to the heap.
    bool resize(std::size_t size, std::size_t kept) {
        if (mapping_ == nullptr) {
            void* moved = std::realloc(data_, size == 0 ? 1 : size);
            if (moved == nullptr) return false;
            data_ = static_cast<unsigned char*>(moved);
            return true;
        }
        BlockBytes heap;
        if (!heap.allocateOnHeap(size)) return false;
        std::memcpy(heap.data_, data_, kept < size ? kept : size);
        swap(heap);
        return true;
    }

private:
    void release() {
        if (mapping_ != nullptr) {
            ::munmap(mapping_, mappingSize_);
        } else {
            std::free(data_);
        }
        data_ = nullptr;
        mapping_ = nullptr;
        mappingSize_ = 0;
    }

    void swap(BlockBytes& other) {
        std::swap(data_, other.data_);
        std::swap(mapping_, other.mapping_);
        std::swap(mappingSize_, other.mappingSize_);
    }

    unsigned char* data_ = nullptr;
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
};

struct Block {
    BlockBytes bytes;
    std::size_t size = 0;
    unsigned locks = 0;
    bool fixed = false;
};

HGLOBAL handleOf(Block& block) {
    return block.fixed ? static_cast<HGLOBAL>(block.bytes.data()) : static_cast<HGLOBAL>(&block);
}

// Gives the block `size` bytes, keeping the old ones up to the smaller
// size and filling the added ones. False, with the block unchanged, when
// memory runs out.
bool resizeBlock(Block& block, std::size_t size, std::uint32_t flags) {
    if (size > largestBlock || !block.bytes.resize(size, block.size)) return false;
    if (size > block.size) fillNewBytes(block.bytes.data() + block.size, size - block.size, flags);
    block.size = size;
    return true;
}

class Registry {
public:
    std::mutex mutex;

    Block* find(HGLOBAL handle) {
        if (handle == nullptr) return nullptr;
        auto it = blocks_.find(handle);
        return it == blocks_.end() ? nullptr : it->second.get();
    }

    HGLOBAL add(std::unique_ptr<Block> block) {
        HGLOBAL handle = handleOf(*block);
        blocks_.emplace(handle, std::move(block));
        return handle;
    }

    std::unique_ptr<Block> remove(HGLOBAL handle) {
        auto it = blocks_.find(handle);
        std::unique_ptr<Block> block = std::move(it->second);
        blocks_.erase(it);
        return block;
    }

    std::size_t size() const { return blocks_.size(); }

private:
    // Key: the handle. Movable blocks: the control record's address;
    // fixed blocks: the bytes' address.
    std::unordered_map<HGLOBAL, std::unique_ptr<Block>> blocks_;
};

Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}

// The registry, with every block a host never freed, goes when the library
// is unloaded. Not by a static destructor: those of the host run at exit
// too and may still free blocks; this runs after all of them.
__attribute__((destructor)) void releaseRegistry() { delete &registry(); }

std::unique_ptr<Block> newBlock(std::uint32_t flags, std::size_t bytes) {
    if (bytes > largestBlock) return nullptr;
    auto block = std::make_unique<Block>();
    const bool placed = hooks::takeGuardPagePlacement() ? block->bytes.allocateBeforeGuardPage(bytes)
                                                        : block->bytes.allocateOnHeap(bytes);
    if (!placed) return nullptr;
    fillNewBytes(block->bytes.data(), bytes, flags);
    block->size = bytes;
    block->fixed = (flags & movableFlag) == 0;
    return block;
}

// A fixed block's handle is its address: it may only move when allowed to,
// and otherwise only shrinks in place.
HGLOBAL resizeFixedBlock(HGLOBAL handle, Block& block, std::size_t bytes, std::uint32_t flags) {
    if ((flags & movableFlag) == 0) {
        if (bytes > block.size) return nullptr;
        block.size = bytes;
        return handle;
    }
    std::unique_ptr<Block> owner = registry().remove(handle);
    const bool resized = resizeBlock(*owner, bytes, flags);
    HGLOBAL result = registry().add(std::move(owner));
    return resized ? result : nullptr;
}

}  // namespace

extern "C" {

CSSFILTER_API HGLOBAL GlobalAlloc(std::uint32_t flags, std::size_t bytes) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    if (hooks::globalMemoryCallFails()) return nullptr;
    std::unique_ptr<Block> block = newBlock(flags, bytes);
    return block == nullptr ? nullptr : r.add(std::move(block));
}

CSSFILTER_API HGLOBAL GlobalReAlloc(HGLOBAL handle, std::size_t bytes, std::uint32_t flags) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = r.find(handle);
    if (block == nullptr) return nullptr;
    if ((flags & modifyFlag) != 0) return handle;
    if (hooks::globalMemoryCallFails()) return nullptr;
    if (block->fixed) return resizeFixedBlock(handle, *block, bytes, flags);
    return resizeBlock(*block, bytes, flags) ? handle : nullptr;
}

CSSFILTER_API void* GlobalLock(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = r.find(handle);
    if (block == nullptr) return nullptr;
    if (hooks::globalLockFails() || hooks::globalMemoryCallFails()) return nullptr;
    if (!block->fixed) ++block->locks;
    return block->bytes.data();
}

// Nonzero while the block stays locked; 0 when the last lock ends, for an
// unlocked or fixed block and for an invalid handle.
CSSFILTER_API int GlobalUnlock(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = r.find(handle);
    if (block == nullptr || block->locks == 0) return 0;
    --block->locks;
    return block->locks != 0 ? 1 : 0;
}

CSSFILTER_API std::size_t GlobalSize(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = r.find(handle);
    return block == nullptr ? 0 : block->size;
}

// Null on success (a locked block is freed too, as on Windows); the handle
// itself when it is not a live block.
CSSFILTER_API HGLOBAL GlobalFree(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    if (r.find(handle) == nullptr) return handle;
    r.remove(handle);
    return nullptr;
}

}  // extern "C"

#if CSSFILTER_PLATFORM_TEST_HOOKS

namespace platform_testing {

std::size_t liveGlobalBlocks() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    return r.size();
}

unsigned globalLockCount(HGLOBAL handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    Block* block = r.find(handle);
    return block == nullptr ? 0 : block->locks;
}

}  // namespace platform_testing

#endif
