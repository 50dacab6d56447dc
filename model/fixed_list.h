// The list a rule keeps of its selectors or declarations: made once from the
// reader's growable list and never changed, so it holds an exact array from
// the conversion's arena and a 32-bit count (16 bytes, where a vector takes
// 24 and keeps the slack of its growth). A style sheet holds one rule per
// block, so this is most of what a rule weighs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "base/invariant.h"
#include "model/model_arena.h"

namespace cssfilter {

template <typename T>
class FixedList {
public:
    using Element = std::unique_ptr<T>;

    FixedList() = default;
    // Takes every element of `from`, in order, leaving it empty.
    template <typename Allocator>
    explicit FixedList(std::vector<Element, Allocator>&& from) {
        if (from.empty()) return;
        requireInvariant(from.size() <= std::numeric_limits<std::uint32_t>::max(), "a list holds fewer than 2^32");
        items_ = static_cast<Element*>(model_memory::allocate(from.size() * sizeof(Element)));
        for (Element& element : from) new (items_ + size_++) Element(std::move(element));
        from.clear();
    }
    FixedList(const FixedList&) = delete;
    FixedList& operator=(const FixedList&) = delete;
    // The elements go last to first.
    ~FixedList() {
        if (items_ == nullptr) return;
        for (std::uint32_t left = size_; left > 0; --left) items_[left - 1].~Element();
        model_memory::deallocate(items_, std::size_t{size_} * sizeof(Element));
    }

    std::span<const Element> items() const { return {items_, size_}; }

private:
    Element* items_ = nullptr;
    std::uint32_t size_ = 0;
};

}  // namespace cssfilter
