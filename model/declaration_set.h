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
    void copyEntries(const DeclarationSet& other) { entries_ = other.entries_; }
    // The value stored for `property`, or an empty text. Valid while the set
    // is unchanged.
    std::string_view valueOf(std::int16_t property) const;
    bool contains(std::int16_t property) const;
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
    }

    // Entries in ascending property order.
    using Entry = std::pair<std::int16_t, std::string_view>;
    // The entries' buffer comes from the conversion's arena: most sets hold
    // one or two, which the arena hands out without an allocator header.
    using EntryList = std::vector<Entry, model_memory::ListAllocator<Entry>>;
    const EntryList& entries() const { return entries_; }

private:
    std::string_view name_;
    // A sorted flat map: a style has few properties, and a small vector is
    // both smaller and faster than a node-based map.
    EntryList entries_;
    // The copies made by `set`; a list, so that they never move.
    std::forward_list<std::string> copies_;
};

}  // namespace cssfilter
