/*
 * Keeps entries sorted by property id, so that lookups and insertions share one binary search.
 */
#include "model/declaration_set.h"

#include <algorithm>

namespace cssfilter {
namespace {

// Gives the first entry whose id is not less: with ids 3 and 7, 5 finds 7. Callers must therefore
// check for the end and the id.
auto findEntry(auto& entries, std::int16_t property) {
    return std::lower_bound(entries.begin(), entries.end(), property,
                            [](const auto& entry, std::int16_t id) { return entry.first < id; });
}

}  // namespace

void DeclarationSet::set(std::int16_t property, std::string_view value) {
    // A replaced copy stays in the list until the set is cleared or destroyed.
    setKept(property, copies_.emplace_front(value));
}

void DeclarationSet::setKept(std::int16_t property, std::string_view value) {
    auto it = findEntry(entries_, property);
    if (it != entries_.end() && it->first == property) {
        it->second = value;
    } else {
        // Inserting at the search position keeps the order.
        entries_.emplace(it, property, value);
    }
}

std::string_view DeclarationSet::valueOf(std::int16_t property) const {
    auto it = findEntry(entries_, property);
    if (it != entries_.end() && it->first == property) return it->second;
    return {};
}

bool DeclarationSet::contains(std::int16_t property) const {
    auto it = findEntry(entries_, property);
    return it != entries_.end() && it->first == property;
}

}  // namespace cssfilter
