#include "model/object_pool.h"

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

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kObjectsPerChunk = kChunkBytes / kPooledBytes;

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
        p.chunks.push_back(std::make_unique_for_overwrite<unsigned char[]>(kObjectsPerChunk * kPooledBytes));
        p.next = p.chunks.back().get();
        p.end = p.next + kObjectsPerChunk * kPooledBytes;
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
