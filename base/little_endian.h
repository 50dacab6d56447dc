// Little-endian, unaligned access to host data through byte spans.
//
// Host records are little-endian and several of their 16-bit fields sit at
// odd offsets, so every access goes through these helpers: they take a span
// and an offset, check that the value lies inside the span, and assemble the
// integer byte by byte. Nothing casts a byte pointer to a struct.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/invariant.h"

namespace cssfilter {

using ConstBytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// Whether `count` bytes starting at `offset` lie inside a span of `size` bytes
// (written so that no sum can overflow).
constexpr bool fitsIn(std::size_t size, std::size_t offset, std::size_t count) {
    return offset <= size && count <= size - offset;
}

// The value at `offset`, or nothing when it runs past the end of `bytes`.
template <std::unsigned_integral T>
constexpr std::optional<T> tryReadLE(ConstBytes bytes, std::size_t offset) {
    if (!fitsIn(bytes.size(), offset, sizeof(T))) return std::nullopt;
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) {
        value = static_cast<T>((value << 8) | bytes[offset + i]);
    }
    return value;
}

// The value at `offset`, which must lie inside `bytes` (a field of a
// fixed-size record, or a place already checked): one past the end is a
// fault of the caller, InvariantBroken. Where the data comes from outside
// and may be short, check with tryReadLE or fitsIn first and raise the
// FilterError that the input deserves.
template <std::unsigned_integral T>
constexpr T readLE(ConstBytes bytes, std::size_t offset) {
    const std::optional<T> value = tryReadLE<T>(bytes, offset);
    requireInvariant(value.has_value(), "host data read outside its span");
    return *value;
}

// Writes `value` at `offset`, which must lie inside `bytes`, as for readLE.
template <std::unsigned_integral T>
constexpr void writeLE(MutableBytes bytes, std::size_t offset, T value) {
    requireInvariant(fitsIn(bytes.size(), offset, sizeof(T)), "host data write outside its span");
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline std::uint8_t readU8(ConstBytes b, std::size_t off) { return readLE<std::uint8_t>(b, off); }
inline std::uint16_t readU16(ConstBytes b, std::size_t off) { return readLE<std::uint16_t>(b, off); }
inline std::uint32_t readU32(ConstBytes b, std::size_t off) { return readLE<std::uint32_t>(b, off); }
inline std::int16_t readI16(ConstBytes b, std::size_t off) {
    return static_cast<std::int16_t>(readLE<std::uint16_t>(b, off));
}
inline std::int32_t readI32(ConstBytes b, std::size_t off) {
    return static_cast<std::int32_t>(readLE<std::uint32_t>(b, off));
}

inline void writeU8(MutableBytes b, std::size_t off, std::uint8_t v) { writeLE<std::uint8_t>(b, off, v); }
inline void writeU16(MutableBytes b, std::size_t off, std::uint16_t v) { writeLE<std::uint16_t>(b, off, v); }
inline void writeU32(MutableBytes b, std::size_t off, std::uint32_t v) { writeLE<std::uint32_t>(b, off, v); }
inline void writeI16(MutableBytes b, std::size_t off, std::int16_t v) {
    writeLE<std::uint16_t>(b, off, static_cast<std::uint16_t>(v));
}
inline void writeI32(MutableBytes b, std::size_t off, std::int32_t v) {
    writeLE<std::uint32_t>(b, off, static_cast<std::uint32_t>(v));
}

// Appends `value` to a growing byte buffer, least significant byte first:
// how hosts, tests and tools build host data piece by piece.
template <std::unsigned_integral T>
void appendLE(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void appendU16(std::vector<std::uint8_t>& out, std::uint16_t v) { appendLE<std::uint16_t>(out, v); }
inline void appendU32(std::vector<std::uint8_t>& out, std::uint32_t v) { appendLE<std::uint32_t>(out, v); }

}  // namespace cssfilter
