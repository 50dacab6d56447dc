// A global-memory block locked for as long as this object lives: the one way
// the filter holds a block's bytes, so that every path out, a raised error
// included, unlocks it exactly once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/win32.h"

namespace cssfilter {

class GlobalLockGuard {
public:
    // Locks `block`; whether that worked is `locked()`. A null block is
    // never locked.
    explicit GlobalLockGuard(HGLOBAL block) noexcept
        : block_(block), data_(block != nullptr ? GlobalLock(block) : nullptr) {}
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    GlobalLockGuard(GlobalLockGuard&& other) noexcept
        : block_(std::exchange(other.block_, nullptr)), data_(std::exchange(other.data_, nullptr)) {}
    GlobalLockGuard& operator=(GlobalLockGuard&& other) noexcept {
        if (this != &other) {
            unlock();
            block_ = std::exchange(other.block_, nullptr);
            data_ = std::exchange(other.data_, nullptr);
        }
        return *this;
    }
    ~GlobalLockGuard() { unlock(); }

    bool locked() const { return data_ != nullptr; }
    void* data() const { return data_; }
    // The first `size` bytes of the block (the caller knows its size).
    std::span<std::uint8_t> bytes(std::size_t size) const {
        return {static_cast<std::uint8_t*>(data_), data_ != nullptr ? size : 0};
    }

private:
    void unlock() noexcept {
        if (data_ != nullptr) GlobalUnlock(block_);
        data_ = nullptr;
    }

    HGLOBAL block_;
    void* data_;
};

}  // namespace cssfilter
