// Eight bytes at a time: which bytes of a 64-bit word the selector reader
// has to look at one by one. Each function returns a mask with the top bit of
// every such byte's lane set and every other bit clear. The lanes never
// carry into each other (every sum stays below 0x100 in its lane), so the
// mask is exact for every lane, not only for the first one.
//
// A byte of 0x80 or more is always plain. For the others, with `low` the
// word with each lane's top bit cleared:
//   low + 0x60             has its top bit set when the byte is 0x20 or more
//   (low ^ c) + 0x7F       has its top bit set when the byte is not c
//   (low | m) ^ c, + 0x7F  the same for the two bytes c and c & ~m
// and a byte needs a look when one of these tests says so.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cssfilter::byte_lanes {

constexpr std::uint64_t lanes(unsigned byte) { return 0x0101010101010101ULL * byte; }

constexpr std::uint64_t kTopBits = lanes(0x80);

// Top bit of each lane whose byte (top bit clear) is not `c`.
constexpr std::uint64_t lanesOtherThan(std::uint64_t low, unsigned c) { return (low ^ lanes(c)) + lanes(0x7F); }

// Top bit of each lane whose byte (top bit clear) is `c` or more; c from 1 to 0x80.
constexpr std::uint64_t lanesFrom(std::uint64_t low, unsigned c) { return low + lanes(0x80 - c); }

// In a selector: control characters, the space, ">" and "+".
constexpr std::uint64_t selectorStops(std::uint64_t word) {
    const std::uint64_t low = word & lanes(0x7F);
    const std::uint64_t plain = lanesFrom(low, 0x21) & lanesOtherThan(low, '>') & lanesOtherThan(low, '+') &
                                lanesOtherThan(low, 0x7F);
    return ~(plain | word) & kTopBits;
}

// The eight bytes at `bytes` as one word, the first byte in the lowest lane
// on a little-endian machine and in the highest on a big-endian one.
inline std::uint64_t load(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// How many bytes come before the first one a non-zero mask marks.
inline std::size_t bytesBeforeFirst(std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(mask)) / 8;
    }
}

}  // namespace cssfilter::byte_lanes
