// Storage for the style sheet model of one conversion: its small objects
// (selectors, declarations, rules), the buffers of their lists, and their
// texts, which a large style sheet makes by the hundred thousand and frees
// all at once with its style sheet.
//
// Objects and buffers of up to 64 bytes are carved out of chunks, one series
// per size class of 16 bytes (64 KiB, doubling up to 4 MiB), and reused
// through a free list per class, so making one costs a few instructions and
// no allocator header. Texts are copied end to end into chunks of their own
// and stay where they are. Larger objects and buffers go to the ordinary
// allocator. Every chunk goes back to the system with the arena.
//
// Each conversion owns one arena (through its CssFactory, css_factory.h)
// and makes it the current one of its thread while it runs; nothing here is
// shared between threads. The model's classes take their memory from the
// current arena of the thread, or from the ordinary allocator where there is
// none (a test or tool that uses the reader directly). So an object must
// die on the thread, and under the arena, that it was made under: a
// conversion's objects all die before the conversion ends. The same code
// runs in every build, sanitizers included.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace cssfilter {

class ModelArena {
public:
    // Objects and buffers of at most this size come from the size classes.
    static constexpr std::size_t kLargestPooled = 64;

    ModelArena() = default;
    ModelArena(const ModelArena&) = delete;
    ModelArena& operator=(const ModelArena&) = delete;
    ~ModelArena() = default;

    void* allocate(std::size_t bytes);
    void deallocate(void* object, std::size_t bytes) noexcept;
    // A copy of `text` that stays where it is for the arena's life.
    std::string_view keepText(std::string_view text);

    // Objects and buffers handed out and not yet returned (for tests).
    std::size_t liveObjects() const { return live_; }

    // The arena of the thread's current conversion, or null.
    static ModelArena* current() noexcept;

    // Makes an arena the current one of this thread for the scope's life;
    // the one current before comes back after.
    class Use {
    public:
        explicit Use(ModelArena& arena) noexcept;
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        ~Use();

    private:
        ModelArena* outer_;
    };

private:
    // A series of chunks used from the front.
    struct Chunks {
        std::vector<std::unique_ptr<unsigned char[]>> chunks;
        unsigned char* next = nullptr;  // the unused rest of the newest chunk
        unsigned char* end = nullptr;

        // `bytes` fresh bytes; a new chunk, at least that large, when the
        // rest of the newest is too small.
        unsigned char* take(std::size_t bytes) {
            if (static_cast<std::size_t>(end - next) < bytes) addChunk(bytes);
            unsigned char* const taken = next;
            next += bytes;
            return taken;
        }
        void addChunk(std::size_t bytes);
    };
    struct FreeObject {
        FreeObject* next;
    };
    struct SizeClass {
        Chunks chunks;
        FreeObject* freeList = nullptr;
    };
    // Sizes are rounded up to a multiple of this, which keeps every object
    // aligned as the ordinary allocator would.
    static constexpr std::size_t kClassBytes = 16;

    SizeClass& classOf(std::size_t bytes) { return classes_[(bytes - 1) / kClassBytes]; }

    std::array<SizeClass, kLargestPooled / kClassBytes> classes_;
    Chunks texts_;
    std::size_t live_ = 0;
};

// What the model's classes call: the current arena of the thread, or the
// ordinary allocator.
namespace model_memory {

void* allocate(std::size_t bytes);
void deallocate(void* object, std::size_t bytes) noexcept;
// A copy of `text` for a model object, which gives it back with releaseText
// when it is destroyed. Never a null pointer, even for an empty text.
std::string_view keepText(std::string_view text);
void releaseText(std::string_view copy) noexcept;

// The allocator of the model's lists.
template <typename T>
struct ListAllocator {
    using value_type = T;
    ListAllocator() = default;
    template <typename U>
    ListAllocator(const ListAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(model_memory::allocate(count * sizeof(T)));
    }
    void deallocate(T* buffer, std::size_t count) noexcept { model_memory::deallocate(buffer, count * sizeof(T)); }

    template <typename U>
    bool operator==(const ListAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace model_memory
}  // namespace cssfilter

// The class-wide operators for a class of the model.
#define CSSFILTER_MODEL_OBJECT                                                                                     \
    static void* operator new(std::size_t bytes) { return ::cssfilter::model_memory::allocate(bytes); }            \
    static void operator delete(void* object, std::size_t bytes) noexcept {                                      \
        ::cssfilter::model_memory::deallocate(object, bytes);                                                    \
    }
