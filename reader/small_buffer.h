// Scratch bytes for the length of one call: on the stack when they fit in
// `InlineBytes`, as nearly every declaration block and value does, else on
// the heap. The reader's one small-buffer type; the model's objects and
// texts have the conversion's arena (model/model_arena.h).
#pragma once

#include <cstddef>
#include <memory>

namespace cssfilter {

template <std::size_t InlineBytes>
class SmallBuffer {
public:
    // Room for `size` bytes, not initialised: callers write before they read.
    explicit SmallBuffer(std::size_t size) {
        if (size > InlineBytes) heap_ = std::make_unique_for_overwrite<char[]>(size);
    }
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;

    char* data() { return heap_ ? heap_.get() : inline_; }

private:
    char inline_[InlineBytes];
    std::unique_ptr<char[]> heap_;
};

}  // namespace cssfilter
