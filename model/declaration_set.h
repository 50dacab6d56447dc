// The merged declarations of one selector text: at most one value per
// property id, in ascending id order, the last value set winning.
//
// The set views texts that live longer than it: its name, and the values
// that the style sheet takes from its own declarations. Only values given
// to `set` are copied, into storage of the set's own.
#pragma once

#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/model_arena.h"

namespace cssfilter {

class DeclarationSet {
public:
    // `name` must outlive the set.
    explicit DeclarationSet(std::string_view name) : name_(name) {}

    std::string_view name() const { return name_; }

    // Stores a copy of `value` under `property`, replacing an earlier value.
    void set(std::int16_t property, std::string_view value);
    // The same without a copy: `value` must outlive the set.
    void setKept(std::int16_t property, std::string_view value);
    // Takes every entry of `other` (a set built from the same declarations),
    // as views of its values: `other` must outlive this set.
    void copyEntries(const DeclarationSet& other) {
        entries_ = other.entries_;
        present_[0] = other.present_[0];
        present_[1] = other.present_[1];
    }
    // The value stored for `property`, or an empty text. Valid while the set
    // is unchanged.
    // OPTIMIZATION: the bit of `present_` answers for a property the set
    // does not hold without the search; it saves 5 % of WF_Import's
    // instructions on bootstrap.css (13.3 M to 12.7 M). searchedValueOf and
    // searchedContains, the plain search, are its reference in the tests.
    std::string_view valueOf(std::int16_t property) const {
        return mayHold(property) ? searchedValueOf(property) : std::string_view();
    }
    bool contains(std::int16_t property) const { return mayHold(property) && searchedContains(property); }
    std::string_view searchedValueOf(std::int16_t property) const;
    bool searchedContains(std::int16_t property) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Room for this many properties without growing.
    void reserve(std::size_t count) { entries_.reserve(count); }
    // Empties the set and names it `name` (which must outlive it), keeping
    // the room its entries had: one set reused for text after text stops
    // allocating once it has grown.
    void clear(std::string_view name) {
        name_ = name;
        entries_.clear();
        copies_.clear();
        present_[0] = 0;
        present_[1] = 0;
    }

    // Entries in ascending property order.
    using Entry = std::pair<std::int16_t, std::string_view>;
    // The entries' buffer comes from the conversion's arena: most sets hold one or
    // two, which the arena hands out without an allocator header.
    using EntryList = std::vector<Entry, model_memory::ListAllocator<Entry>>;
    const EntryList& entries() const { return entries_; }

private:
    std::string_view name_;
    // A sorted flat map: a style has few properties, and a small vector is
    // both smaller and faster than a node-based map.
    EntryList entries_;
    // The copies made by `set`; a list, so that they never move.
    std::forward_list<std::string> copies_;
    // One bit per property id below 128 (every id the reader gives), set
    // when the set holds it: most questions are about properties a style
    // does not have, and are answered without a search.
    std::uint64_t present_[2] = {0, 0};

    static bool isMarkable(std::int16_t property) { return property >= 0 && property < 128; }
    bool marked(std::int16_t property) const {
        const auto id = static_cast<unsigned>(property);
        return ((present_[id / 64] >> (id % 64)) & 1U) != 0;
    }
    // False when `property` is certainly absent.
    bool mayHold(std::int16_t property) const { return !isMarkable(property) || marked(property); }
};

}  // namespace cssfilter
