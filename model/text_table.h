// A hash table from texts to small values, for the style sheet's indexes by
// selector text. The keys are views: the table never owns the text, whose
// storage must outlive its entry. Open addressing with linear probing over
// one array of slots, each slot holding 32 bits of the key's hash beside the
// key, so a lookup touches one run of slots and compares texts only on equal
// hashes.
// Entries are only ever added.
//
// OPTIMIZATION: the table in place of std::unordered_map<std::string_view, V>
// (its plain twin, which allocates a node per entry) saves 15 % of
// WF_Import's instructions on bootstrap.css (15.8 M with the map, 13.5 M
// with this table).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/invariant.h"

namespace cssfilter {

// The plain hash of a text: FNV-1a, a byte at a time.
struct PlainTextHash {
    static std::uint32_t of(std::string_view key) {
        std::uint32_t hash = 2166136261U;
        for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
        return hash;
    }
};

// OPTIMIZATION: the same work eight bytes at a time; it saves 5 % of
// WF_Import's instructions on bootstrap.css (13.5 M with PlainTextHash,
// 12.8 M with this). The tests check that a table answers the same with
// either hash.
struct WordTextHash {
    // Selector texts are short: eight bytes at a time, each word mixed in by
    // a multiplication, the result stirred so that the low bits (which pick
    // the slot) depend on every byte.
    static std::uint32_t of(std::string_view key) {
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
        const char* at = key.data();
        std::size_t left = key.size();
        std::uint64_t hash = static_cast<std::uint64_t>(left) * kMultiplier;
        for (; left >= 8; at += 8, left -= 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 29;
        }
        if (left > 0) {
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < left; ++i) word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
            hash = (hash ^ word) * kMultiplier;
        }
        hash ^= hash >> 32;
        hash *= 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 29;
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }
};

// Hash gives 32 bits of a text (see above).
template <typename Value, typename Hash = WordTextHash>
class TextTable {
public:
    // The entry for `key`, or null.
    Value* find(std::string_view key) { return findWithKey(key).first; }
    const Value* find(std::string_view key) const { return const_cast<TextTable*>(this)->find(key); }
    // The same with the text the entry is keyed by (which the table views):
    // null and an empty text when there is none.
    std::pair<Value*, std::string_view> findWithKey(std::string_view key) {
        if (slots_.empty()) return {nullptr, {}};
        const std::uint32_t hash = hashOf(key);
        for (std::size_t at = hash & mask(); slots_[at].hash != kEmpty; at = (at + 1) & mask()) {
            if (slots_[at].hash == hash && slots_[at].key == key) return {&slots_[at].value, slots_[at].key};
        }
        return {nullptr, {}};
    }

    // The entry for `key`, made from `value` if there was none; and whether
    // it is new. The pointer stays valid until the next insertion.
    std::pair<Value*, bool> tryEmplace(std::string_view key, Value value) {
        return tryEmplace(key, std::move(value), [](std::string_view text) { return text; });
    }
    // The same, keyed by `keep(key)` when the entry is new: a table that owns
    // copies of its keys makes the copy only for a key it adds.
    template <typename Keep>
    std::pair<Value*, bool> tryEmplace(std::string_view key, Value value, Keep keep) {
        if (4 * (count_ + 1) > 3 * slots_.size()) grow();
        const std::uint32_t hash = hashOf(key);
        std::size_t at = hash & mask();
        for (; slots_[at].hash != kEmpty; at = (at + 1) & mask()) {
            if (slots_[at].hash == hash && slots_[at].key == key) return {&slots_[at].value, false};
        }
        slots_[at] = Slot{hash, std::move(value), keep(key)};
        ++count_;
        return {&slots_[at].value, true};
    }

    std::size_t size() const { return count_; }

    // Calls `visit` with every value, in no particular order.
    template <typename Visit>
    void forEach(Visit visit) {
        for (Slot& slot : slots_) {
            if (slot.hash != kEmpty) visit(slot.value);
        }
    }

private:
    // A slot in use holds a hash with its top bit set (the mask never
    // reaches that bit: the table stays below 2^31 slots); an empty slot
    // holds 0. The hash and a small value share the first 16 bytes.
    struct Slot {
        std::uint32_t hash = 0;
        Value value{};
        std::string_view key;
    };
    static constexpr std::uint32_t kEmpty = 0;
    static constexpr std::uint32_t kInUse = std::uint32_t{1} << 31;

    static std::uint32_t hashOf(std::string_view key) { return Hash::of(key) | kInUse; }
    std::size_t mask() const { return slots_.size() - 1; }

    // Doubles the slots (at least 16); at most three quarters are in use.
    void grow() {
        constexpr std::size_t kMostSlots = std::size_t{1} << 31;
        requireInvariant(slots_.size() < kMostSlots, "a text table stays below 2^31 slots");
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        for (Slot& slot : old) {
            if (slot.hash == kEmpty) continue;
            std::size_t at = slot.hash & mask();
            while (slots_[at].hash != kEmpty) at = (at + 1) & mask();
            slots_[at] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace cssfilter
