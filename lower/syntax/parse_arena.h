// The memory of one parse, freed as a whole: its pieces, the values that
// escapes change, and the lists that the parser gathers pieces in before it
// makes them at their final size. It knows the text that was read, so that a piece read
// past can be built later from the same place of it.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <new>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

// A copy of `bytes` made in `memory`, living as long as it does.
inline std::string_view keepText(std::pmr::memory_resource& memory, std::string_view bytes) {
    if (bytes.empty()) return {};
    char* copy = static_cast<char*>(memory.allocate(bytes.size(), 1));
    std::memcpy(copy, bytes.data(), bytes.size());
    return {copy, bytes.size()};
}

class ParseArena {
public:
    ParseArena() = default;
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    std::pmr::memory_resource* memory() { return &memory_; }

    // The text the parse reads (without its byte-order mark).
    std::string_view text() const { return text_; }
    void setText(std::string_view text) { text_ = text; }

    // Memory for the values read while one rule is lowered and by no one
    // after (see LazyComponentValues::buildInPassingMemory()), given back
    // after the rule that fills its first buffer, so that a sheet's peak
    // holds a few rules' values, not all of them. The first buffer is kept
    // for the next rules.
    // Made on first use: most parses are never lowered.
    std::pmr::memory_resource* passingMemory() {
        if (passing_ == nullptr) passing_ = std::make_unique<PassingBuilds>();
        return &passing_->memory;
    }
    // As make(), in the passing memory.
    template <typename Piece, typename... Arguments>
    Piece& makePassing(Arguments&&... arguments) {
        void* place = passing_->memory.allocate(sizeof(Piece), alignof(Piece));
        return *new (place) Piece(std::forward<Arguments>(arguments)...);
    }
    void notePassingBuild(const LazyComponentValues& value) { passing_->built.push_back(&value); }
    // Every value built in the passing memory made unbuilt again, and the
    // memory given back.
    void forgetPassingBuilds() {
        if (passing_ == nullptr) return;
        for (const LazyComponentValues* value : passing_->built) value->forgetPassingBuild();
        passing_->built.clear();
        passing_->memory.release();
        passing_->beyondFirstBuffer.grew = false;
    }
    // The same, once the values built fill more than the first buffer: to
    // be called between rules, when none of their values is in use.
    void forgetPassingBuildsOnceGrown() {
        if (passing_ != nullptr && passing_->beyondFirstBuffer.grew) forgetPassingBuilds();
    }

    // A copy of `bytes` that lives as long as the arena.
    std::string_view keep(std::string_view bytes) { return keepText(memory_, bytes); }

    // A copy of `pieces` (trivially copied ones) that lives as long as the arena.
    template <typename Piece>
    std::span<const Piece> keepList(const std::vector<Piece>& pieces) {
        if (pieces.empty()) return {};
        Piece* copy = static_cast<Piece*>(memory_.allocate(sizeof(Piece) * pieces.size(), alignof(Piece)));
        std::memcpy(static_cast<void*>(copy), pieces.data(), sizeof(Piece) * pieces.size());
        return {copy, pieces.size()};
    }

    // The pieces of `pieces` moved into a list made in the arena, never
    // destroyed (see make()).
    template <typename Piece>
    std::span<const Piece> moveList(std::vector<Piece>& pieces) {
        if (pieces.empty()) return {};
        Piece* made = static_cast<Piece*>(memory_.allocate(sizeof(Piece) * pieces.size(), alignof(Piece)));
        for (std::size_t i = 0; i < pieces.size(); ++i) new (made + i) Piece(std::move(pieces[i]));
        return {made, pieces.size()};
    }

    // Made in the arena and never destroyed: released with the arena, as
    // everything of a parse is (its lists take their memory from it too, and
    // nothing of it owns anything else).
    template <typename Piece, typename... Arguments>
    Piece& make(Arguments&&... arguments) {
        void* place = memory_.allocate(sizeof(Piece), alignof(Piece));
        return *new (place) Piece(std::forward<Arguments>(arguments)...);
    }

    // Lists to gather pieces in before they are made at their final size in
    // the arena, so that a growing list leaves nothing behind there; one per
    // list being read, innermost last, each taken empty and given back empty.
    template <typename Piece>
    class ScratchLists {
    public:
        std::vector<Piece>& take() {
            if (inUse_ == lists_.size()) lists_.push_back(std::make_unique<std::vector<Piece>>());
            return *lists_[inUse_++];
        }
        void giveBack(std::vector<Piece>& list) {
            list.clear();
            // One that grew long (a sheet's rules) gives its memory back: it
            // held them only until they were made in the arena.
            if (list.capacity() > kKeptCapacity) std::vector<Piece>().swap(list);
            --inUse_;
        }

    private:
        static constexpr std::size_t kKeptCapacity = 1024;
        // Each list by pointer: a new one leaves the others in place.
        std::vector<std::unique_ptr<std::vector<Piece>>> lists_;
        std::size_t inUse_ = 0;
    };
    ScratchLists<ComponentValue>& componentValueLists() { return componentValueLists_; }
    ScratchLists<Declaration>& declarationLists() { return declarationLists_; }
    ScratchLists<Rule>& ruleLists() { return ruleLists_; }
    ScratchLists<BlockItem>& blockItemLists() { return blockItemLists_; }
    ScratchLists<std::string_view>& selectorLists() { return selectorLists_; }

private:
    // The passing memory and the values built in it.
    // The heap, noting when it is asked for memory.
    class GrowthNotingResource : public std::pmr::memory_resource {
    public:
        bool grew = false;

    private:
        void* do_allocate(std::size_t bytes, std::size_t alignment) override {
            grew = true;
            return std::pmr::new_delete_resource()->allocate(bytes, alignment);
        }
        void do_deallocate(void* place, std::size_t bytes, std::size_t alignment) override {
            std::pmr::new_delete_resource()->deallocate(place, bytes, alignment);
        }
        bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
    };
    struct PassingBuilds {
        static constexpr std::size_t kFirstBufferSize = 64 * 1024;
        std::unique_ptr<std::byte[]> firstBuffer = std::make_unique_for_overwrite<std::byte[]>(kFirstBufferSize);
        // Where buffers after the first come from.
        GrowthNotingResource beyondFirstBuffer;
        std::pmr::monotonic_buffer_resource memory{firstBuffer.get(), kFirstBufferSize, &beyondFirstBuffer};
        std::vector<const LazyComponentValues*> built;
    };

    std::pmr::monotonic_buffer_resource memory_;
    std::unique_ptr<PassingBuilds> passing_;
    std::string_view text_;
    ScratchLists<ComponentValue> componentValueLists_;
    ScratchLists<Declaration> declarationLists_;
    ScratchLists<Rule> ruleLists_;
    ScratchLists<BlockItem> blockItemLists_;
    ScratchLists<std::string_view> selectorLists_;
};

}  // namespace cssfilter::lower
