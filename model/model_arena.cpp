#include "model/model_arena.h"

#include <algorithm>
#include <cstring>

namespace cssfilter {
namespace {

// Chunks double from 64 KiB up to 4 MiB, so that a large style sheet takes
// few of them: every large allocation may make the system allocator tidy
// all its small free blocks first.
constexpr std::size_t kFirstChunkBytes = 64 * 1024;
constexpr std::size_t kLargestChunkBytes = 4 * 1024 * 1024;
constexpr std::size_t kMostDoublings = 6;

std::size_t roundedSize(std::size_t bytes, std::size_t granule) { return (bytes + granule - 1) / granule * granule; }

thread_local ModelArena* currentArena = nullptr;

// What an empty text is kept as: a view with a place, never a null pointer,
// so that copying its no bytes is well defined anywhere.
constexpr char kEmptyText[] = "";

}  // namespace

// Kept out of line, so that the common path saves no registers.
void ModelArena::Chunks::addChunk(std::size_t bytes) {
    const std::size_t doublings = std::min(chunks.size(), kMostDoublings);
    const std::size_t size = std::max(std::min(kFirstChunkBytes << doublings, kLargestChunkBytes), bytes);
    chunks.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
    next = chunks.back().get();
    end = next + size;
}

void* ModelArena::allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargestPooled) return ::operator new(bytes);
    SizeClass& sizeClass = classOf(bytes);
    void* object;
    if (sizeClass.freeList != nullptr) {
        object = sizeClass.freeList;
        sizeClass.freeList = sizeClass.freeList->next;
    } else {
        object = sizeClass.chunks.take(roundedSize(bytes, kClassBytes));
    }
    ++live_;
    return object;
}

void ModelArena::deallocate(void* object, std::size_t bytes) noexcept {
    if (object == nullptr) return;
    if (bytes == 0 || bytes > kLargestPooled) {
        ::operator delete(object);
        return;
    }
    SizeClass& sizeClass = classOf(bytes);
    auto* freed = static_cast<FreeObject*>(object);
    freed->next = sizeClass.freeList;
    sizeClass.freeList = freed;
    --live_;
}

std::string_view ModelArena::keepText(std::string_view text) {
    if (text.empty()) return std::string_view(kEmptyText, 0);
    char* const copy = reinterpret_cast<char*>(texts_.take(text.size()));
    std::memcpy(copy, text.data(), text.size());
    return std::string_view(copy, text.size());
}

ModelArena* ModelArena::current() noexcept { return currentArena; }

ModelArena::Use::Use(ModelArena& arena) noexcept : outer_(currentArena) { currentArena = &arena; }

ModelArena::Use::~Use() { currentArena = outer_; }

namespace model_memory {

void* allocate(std::size_t bytes) {
    ModelArena* const arena = currentArena;
    return arena != nullptr ? arena->allocate(bytes) : ::operator new(bytes);
}

void deallocate(void* object, std::size_t bytes) noexcept {
    ModelArena* const arena = currentArena;
    if (arena != nullptr) {
        arena->deallocate(object, bytes);
    } else {
        ::operator delete(object);
    }
}

std::string_view keepText(std::string_view text) {
    ModelArena* const arena = currentArena;
    if (arena != nullptr) return arena->keepText(text);
    if (text.empty()) return std::string_view(kEmptyText, 0);
    char* const copy = new char[text.size()];
    std::memcpy(copy, text.data(), text.size());
    return std::string_view(copy, text.size());
}

// An arena keeps its texts until it goes; only a copy on the heap is freed.
void releaseText(std::string_view copy) noexcept {
    if (currentArena == nullptr && copy.data() != kEmptyText) delete[] copy.data();
}

}  // namespace model_memory
}  // namespace cssfilter
