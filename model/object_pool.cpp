#include "model/object_pool.h"

#include <algorithm>
#include <cstdlib>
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

// Chunks double from 64 KiB up to 4 MiB, so that a large style sheet takes
// few of them: every large allocation may make the system allocator tidy
// all its small free blocks first.
constexpr std::size_t kFirstChunkObjects = 64 * 1024 / kPooledBytes;
constexpr std::size_t kLargestChunkObjects = 4 * 1024 * 1024 / kPooledBytes;

struct FreeObject {
    FreeObject* next;
};

struct Pool {
    std::vector<std::unique_ptr<unsigned char[]>> chunks;
    FreeObject* freeList = nullptr;
    unsigned char* next = nullptr;  // the unused rest of the newest chunk
    unsigned char* end = nullptr;
    std::size_t live = 0;
};

// Never destroyed: objects may be freed by static destructors of a host.
Pool& pool() {
    static Pool* instance = new Pool;
    return *instance;
}

void* take(Pool& p) {
    if (p.freeList != nullptr) {
        FreeObject* object = p.freeList;
        p.freeList = object->next;
        return object;
    }
    if (p.next == p.end) {
        const std::size_t doublings = std::min<std::size_t>(p.chunks.size(), 6);
        const std::size_t objects = std::min(kFirstChunkObjects << doublings, kLargestChunkObjects);
        p.chunks.push_back(std::make_unique_for_overwrite<unsigned char[]>(objects * kPooledBytes));
        p.next = p.chunks.back().get();
        p.end = p.next + objects * kPooledBytes;
    }
    void* object = p.next;
    p.next += kPooledBytes;
    return object;
}

// With every object back, the chunks are released.
void releaseAll(Pool& p) {
    p.chunks.clear();
    p.chunks.shrink_to_fit();
    p.freeList = nullptr;
    p.next = p.end = nullptr;
}

}  // namespace

void* allocate(std::size_t bytes) {
    if (!kPooling || bytes != kPooledBytes) return ::operator new(bytes);
    Pool& p = pool();
    void* object = take(p);
    ++p.live;
    return object;
}

void deallocate(void* object, std::size_t bytes) noexcept {
    if (object == nullptr) return;
    if (!kPooling || bytes != kPooledBytes) {
        ::operator delete(object);
        return;
    }
    Pool& p = pool();
    auto* freed = static_cast<FreeObject*>(object);
    freed->next = p.freeList;
    p.freeList = freed;
    if (--p.live == 0) releaseAll(p);
}

bool pooling() { return kPooling; }

std::size_t liveObjects() { return kPooling ? pool().live : 0; }

}  // namespace cssfilter::object_pool
