// The merged declarations of one selector text: at most one value per
// property id, in ascending id order, the last value set winning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cssfilter {

class DeclarationSet {
public:
    explicit DeclarationSet(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Stores `value` under `property`, replacing an earlier value.
    void set(std::int16_t property, std::string_view value);
    // Takes every entry of `other` (a set built from the same declarations).
    void copyEntries(const DeclarationSet& other) { entries_ = other.entries_; }
    // The value stored for `property`, or an empty text. Valid while the set
    // is unchanged.
    std::string_view valueOf(std::int16_t property) const;
    bool contains(std::int16_t property) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Entries in ascending property order.
    const std::vector<std::pair<std::int16_t, std::string>>& entries() const { return entries_; }

private:
    std::string name_;
    // A sorted flat map: a style has few properties, and a small vector is
    // both smaller and faster than a node-based map.
    std::vector<std::pair<std::int16_t, std::string>> entries_;
};

}  // namespace cssfilter
