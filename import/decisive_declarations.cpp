/*
 * Walks a declaration list backwards, so the first sighting of a property is its last declaration,
 * then restores source order.
 */
#include "import/decisive_declarations.h"

#include <algorithm>
#include <unordered_set>

#include "import/passed_over.h"

namespace cssfilter {

std::vector<const Declaration*> decisiveDeclarationsOf(std::span<const std::unique_ptr<Declaration>> declarations) {
    std::unordered_set<std::int16_t> lastSeen;
    std::unordered_set<std::int16_t> lastUsedSeen;
    std::vector<const Declaration*> kept;
    for (auto it = declarations.rbegin(); it != declarations.rend(); ++it) {
        const Declaration& declaration = **it;
        const bool isLast = lastSeen.insert(declaration.property).second;
        // A passed-over declaration must not claim the property here: with "padding: 5pt" before
        // an empty padding, both are kept.
        const bool isLastUsed = !isPassedOver(declaration) && lastUsedSeen.insert(declaration.property).second;
        if (isLast || isLastUsed) kept.push_back(&declaration);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

}  // namespace cssfilter
