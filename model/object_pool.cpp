#include "model/object_pool.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace cssfilter::object_pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

// Sizes are rounded up to a multiple of this, which keeps every object
// aligned as the ordinary allocator would.
constexpr std::size_t kClassBytes = 16;
constexpr std::size_t kClassCount = kLargestPooled / kClassBytes;

// Chunks double from 64 KiB up to 4 MiB, so that a large style sheet takes
// few of them: every large allocation may make the system allocator tidy
// all its small free blocks first.
constexpr std::size_t kFirstChunkBytes = 64 * 1024;
constexpr std::size_t kLargestChunkBytes = 4 * 1024 * 1024;
constexpr std::size_t kMostDoublings = 6;

struct FreeObject {
    FreeObject* next;
};

// A series of chunks used from the front.
struct Chunks {
    std::vector<std::unique_ptr<unsigned char[]>> chunks;
    unsigned char* next = nullptr;  // the unused rest of the newest chunk
    unsigned char* end = nullptr;

    // `bytes` fresh bytes; a new chunk, at least that large, when the rest
    // of the newest is too small.
    unsigned char* take(std::size_t bytes) {
        if (static_cast<std::size_t>(end - next) < bytes) addChunk(bytes);
        unsigned char* const taken = next;
        next += bytes;
        return taken;
    }
    // Kept out of line, so that the common path saves no registers.
    [[gnu::noinline, gnu::cold]] void addChunk(std::size_t bytes) {
        const std::size_t doublings = std::min(chunks.size(), kMostDoublings);
        const std::size_t size = std::max(std::min(kFirstChunkBytes << doublings, kLargestChunkBytes), bytes);
        chunks.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
        next = chunks.back().get();
        end = next + size;
    }
    void release() {
        chunks.clear();
        chunks.shrink_to_fit();
        next = end = nullptr;
    }
};

struct SizeClass {
    Chunks chunks;
    FreeObject* freeList = nullptr;
};

struct Pool {
    std::array<SizeClass, kClassCount> classes;
    Chunks texts;
    std::size_t live = 0;
};

// Made on first use and never destroyed: objects may be freed by static
// destructors of a host. A plain pointer, tested on every call, costs less
// than the guard of a local static.
Pool* thePool = nullptr;

[[gnu::noinline, gnu::cold]] Pool& makePool() {
    thePool = new Pool;
    return *thePool;
}

Pool& pool() { return thePool != nullptr ? *thePool : makePool(); }

bool isPooled(std::size_t bytes) { return kPooling && bytes != 0 && bytes <= kLargestPooled; }

SizeClass& classOf(Pool& p, std::size_t bytes) { return p.classes[(bytes - 1) / kClassBytes]; }
std::size_t roundedSize(std::size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes * kClassBytes; }

// With every object back, the chunks are released, texts included.
[[gnu::noinline, gnu::cold]] void releaseAll(Pool& p) {
    for (SizeClass& sizeClass : p.classes) {
        sizeClass.chunks.release();
        sizeClass.freeList = nullptr;
    }
    p.texts.release();
}

}  // namespace

void* allocate(std::size_t bytes) {
    if (!isPooled(bytes)) return ::operator new(bytes);
    Pool& p = pool();
    SizeClass& sizeClass = classOf(p, bytes);
    void* object;
    if (sizeClass.freeList != nullptr) {
        object = sizeClass.freeList;
        sizeClass.freeList = sizeClass.freeList->next;
    } else {
        object = sizeClass.chunks.take(roundedSize(bytes));
    }
    ++p.live;
    return object;
}

void deallocate(void* object, std::size_t bytes) noexcept {
    if (object == nullptr) return;
    if (!isPooled(bytes)) {
        ::operator delete(object);
        return;
    }
    Pool& p = pool();
    SizeClass& sizeClass = classOf(p, bytes);
    auto* freed = static_cast<FreeObject*>(object);
    freed->next = sizeClass.freeList;
    sizeClass.freeList = freed;
    if (--p.live == 0) releaseAll(p);
}

// What an empty text is kept as: a view with a place, never a null pointer,
// so that copying its no bytes is well defined anywhere.
constexpr char kEmptyText[] = "";

std::string_view keepText(std::string_view text) {
    if (text.empty()) return std::string_view(kEmptyText, 0);
    char* copy;
    if constexpr (kPooling) {
        copy = reinterpret_cast<char*>(pool().texts.take(text.size()));
    } else {
        copy = new char[text.size()];
    }
    std::memcpy(copy, text.data(), text.size());
    return std::string_view(copy, text.size());
}

void releaseText(std::string_view copy) noexcept {
    if constexpr (!kPooling) {
        if (copy.data() != kEmptyText) delete[] copy.data();
    }
}

bool pooling() { return kPooling; }

std::size_t liveObjects() { return kPooling ? pool().live : 0; }

}  // namespace cssfilter::object_pool
