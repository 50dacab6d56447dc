#include "import/decisive_declarations.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "base/property_ids.h"
#include "values/colors.h"

namespace cssfilter {
namespace {

// Whether the walks pass over this declaration (see the header).
bool isPassedOver(const Declaration& declaration) {
    switch (declaration.property) {
        case Property::BorderLeftColor:
        case Property::BorderTopColor:
        case Property::BorderRightColor:
        case Property::BorderBottomColor: return !parseColor(declaration.value);
        case Property::Padding:
        case Property::PaddingLeft:
        case Property::PaddingTop:
        case Property::PaddingRight:
        case Property::PaddingBottom: return declaration.value.empty();
        default: return false;
    }
}

}  // namespace

std::vector<const Declaration*> decisiveDeclarationsOf(std::span<const std::unique_ptr<Declaration>> declarations) {
    std::unordered_set<std::int16_t> lastSeen;
    std::unordered_set<std::int16_t> lastUsedSeen;
    std::vector<const Declaration*> kept;
    for (auto it = declarations.rbegin(); it != declarations.rend(); ++it) {
        const Declaration& declaration = **it;
        const bool isLast = lastSeen.insert(declaration.property).second;
        const bool isLastUsed = !isPassedOver(declaration) && lastUsedSeen.insert(declaration.property).second;
        if (isLast || isLastUsed) kept.push_back(&declaration);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

}  // namespace cssfilter
