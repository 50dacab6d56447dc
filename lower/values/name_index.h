// A constant index of names looked up in any letter case.
//
// The index is a hash table made at compile time from a table's names (in
// lower case, none twice): a lookup hashes the name it is given (its length
// and a few of its bytes, lower-cased), and compares it with the names in its slots whose
// hash is the same (nearly always one, or none), where a search of the table would compare it with a dozen and a
// lower-cased copy would allocate. CSS names are ASCII case-blind: only A to
// Z have another case.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "base/ascii.h"

namespace cssfilter::lower {

// A hash of the length of `name` and four of its bytes (the first two, the
// middle one and the last), each with bit 5 set: A to Z hash as a to z,
// which is all that case-blindness asks; the other bytes it maps to ones
// that may hash alike, which the compare of the names sorts out. The names of
// one table nearly always differ in length or in one of those bytes, and a
// name is hashed without a pass over all of it.
constexpr std::uint32_t caseBlindHash(std::string_view name) {
    const std::size_t size = name.size();
    if (size == 0) return 0;
    auto folded = [name](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(name[at])) | 0x20U; };
    const std::uint32_t bytes =
        folded(0) | folded(size > 1 ? 1 : 0) << 8U | folded(size / 2) << 16U | folded(size - 1) << 24U;
    std::uint32_t hash = bytes ^ (static_cast<std::uint32_t>(size) * 0x9E3779B1U);
    // Every bit of the input to the low bits, where the slot is taken.
    hash ^= hash >> 16U;
    hash *= 0x85EBCA6BU;
    hash ^= hash >> 13U;
    hash *= 0xC2B2AE35U;
    hash ^= hash >> 16U;
    return hash;
}

template <std::size_t N>
class NameIndex {
public:
    static constexpr std::size_t kNotFound = N;

    // `names` in lower case, no two alike.
    constexpr explicit NameIndex(const std::array<std::string_view, N>& names) : names_(names) {
        for (std::size_t i = 0; i < N; ++i) {
            for (char c : names[i]) malformed_ = malformed_ || toLowerAscii(c) != c;
            const std::uint32_t hash = caseBlindHash(names[i]);
            std::size_t slot = hash & kMask;
            while (slots_[slot] != 0) {
                if (names_[slots_[slot] - 1] == names[i]) malformed_ = true;
                slot = (slot + 1) & kMask;
            }
            slots_[slot] = static_cast<std::uint16_t>(i + 1);
            hashes_[slot] = hash;
        }
    }

    // The place of `name` (any letter case) in the names the index was made
    // of, or kNotFound.
    constexpr std::size_t find(std::string_view name) const {
        const std::uint32_t hash = caseBlindHash(name);
        for (std::size_t slot = hash & kMask; slots_[slot] != 0; slot = (slot + 1) & kMask) {
            // A name of another hash is another name: one compare passes it by.
            if (hashes_[slot] != hash) continue;
            const std::size_t place = slots_[slot] - 1U;
            // Names are nearly always written in lower case already.
            if (name == names_[place] || equalsIgnoringCase(name, names_[place])) return place;
        }
        return kNotFound;
    }

    // For a static_assert beside each index: the names are in lower case,
    // and none was given twice.
    constexpr bool isWellFormed() const { return !malformed_; }

private:
    static_assert(N > 0 && N < 0xFFFF, "slots hold a 16-bit place");
    // At most a third full, so that a probe meets an empty slot soon.
    static constexpr std::size_t kSlots = std::bit_ceil(3 * N);
    static constexpr std::size_t kMask = kSlots - 1;

    std::array<std::string_view, N> names_;
    std::array<std::uint16_t, kSlots> slots_{};  // the place + 1; 0 for an empty slot
    std::array<std::uint32_t, kSlots> hashes_{};  // the hash of the name in each slot
    bool malformed_ = false;
};

// How many entries a constant table has: a C array or a std::array.
template <typename Table>
consteval std::size_t entriesOf() {
    if constexpr (std::is_array_v<Table>) {
        return std::extent_v<Table>;
    } else {
        return std::tuple_size_v<Table>;
    }
}

// The names of a constant table of entries with a `name`, for an index.
template <typename Table>
constexpr std::array<std::string_view, entriesOf<Table>()> namesOf(const Table& table) {
    std::array<std::string_view, entriesOf<Table>()> names{};
    std::size_t next = 0;
    for (const auto& entry : table) names[next++] = entry.name;
    return names;
}

}  // namespace cssfilter::lower
