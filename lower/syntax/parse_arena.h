// The memory of one parse, freed as a whole: its pieces, the values that
// escapes change, and the lists that the parser gathers before it makes them
// at their final size. It knows the text that was read, so that a piece read
// past can be built later from the same place of it.
#pragma once

#include <cstddef>
#include <cstring>
#include <deque>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

class ParseArena {
public:
    ParseArena() = default;
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    std::pmr::memory_resource* memory() { return &memory_; }

    // The text the parse reads (without its byte-order mark).
    std::string_view text() const { return text_; }
    void setText(std::string_view text) { text_ = text; }

    // A copy of `bytes` that lives as long as the arena.
    std::string_view keep(std::string_view bytes) {
        if (bytes.empty()) return {};
        char* copy = static_cast<char*>(memory_.allocate(bytes.size(), 1));
        std::memcpy(copy, bytes.data(), bytes.size());
        return {copy, bytes.size()};
    }

    // A list to gather component values in, empty, until released (the last
    // taken first). A deque, so that a new one leaves the others in place.
    std::vector<ComponentValue>& takeScratchList() {
        if (scratchListsInUse_ == scratchLists_.size()) scratchLists_.emplace_back();
        return scratchLists_[scratchListsInUse_++];
    }
    void releaseScratchList() { --scratchListsInUse_; }

private:
    std::pmr::monotonic_buffer_resource memory_;
    std::string_view text_;
    std::deque<std::vector<ComponentValue>> scratchLists_;
    std::size_t scratchListsInUse_ = 0;
};

}  // namespace cssfilter::lower
