/*
 * Sorts the custom properties of flattened rules into one root scope and a scope for each other
 * selector that declares some, then finds the scope for a rule's selectors. The constructor fills
 * everything by walking the rules in their order; after that the look-ups only read. Both the
 * filling and the look-ups go through the same hash table of selector texts.
 */
#include "lower/rules/custom_property_scopes.h"

#include <functional>

#include "base/ascii.h"

namespace cssfilter::lower {

bool selectsTheRoot(std::span<const std::string_view> selectors) {
    for (std::string_view selector : selectors)
        if (selector == ":root" || selector == "*" || equalsIgnoringCase(selector, "html")) return true;
    return false;
}

CustomPropertyScopes::CustomPropertyScopes(const std::vector<FlatRule>& rules) {
    std::vector<CustomProperties*> scopes;
    for (const FlatRule& rule : rules) {
        scopes.clear();
        for (const Declaration* declaration : rule.declarations) {
            if (declaration->name.rfind("--", 0) != 0) continue;
            // Worked out at the rule's first custom property, then used for its later ones.
            if (scopes.empty()) {
                if (selectsTheRoot(rule.selectors)) {
                    scopes.push_back(&root_);
                } else {
                    for (std::string_view selector : rule.selectors) scopes.push_back(&scopeOf(selector));
                }
            }
            for (CustomProperties* scope : scopes) scope->declareWithoutCopy(declaration->name, declaration->lazyValue);
        }
    }
}

CustomProperties* CustomPropertyScopes::find(std::string_view selector, std::size_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    // The mask stands in for a modulo, which needs a slot count that is a power of two. The probe
    // stops at an empty slot, and a table at most half full always has one.
    for (std::size_t slot = hash & mask; slots_[slot].scope != nullptr; slot = (slot + 1) & mask) {
        if (slots_[slot].hash == hash && slots_[slot].selector == selector) return slots_[slot].scope;
    }
    return nullptr;
}

void CustomPropertyScopes::index(const SelectorScope& selectorScope) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = selectorScope.hash & mask;
    while (slots_[slot].scope != nullptr) slot = (slot + 1) & mask;
    slots_[slot] = selectorScope;
}

CustomProperties& CustomPropertyScopes::scopeOf(std::string_view selector) {
    const std::size_t hash = std::hash<std::string_view>{}(selector);
    if (CustomProperties* scope = find(selector, hash)) return *scope;
    CustomProperties& scope = scopes_.emplace_back(&root_);
    // The new scope is counted already: the first makes 16 slots, the ninth (18 > 16) makes 32.
    // Growing comes before indexing, so that index() finds a free slot.
    if (2 * scopes_.size() > slots_.size()) {
        // Twice the room, every scope indexed again.
        std::vector<SelectorScope> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : 2 * old.size(), SelectorScope{});
        for (const SelectorScope& entry : old) {
            if (entry.scope != nullptr) index(entry);
        }
    }
    index({selector, hash, &scope});
    return scope;
}

const CustomProperties& CustomPropertyScopes::scopeFor(std::span<const std::string_view> selectors) const {
    if (scopes_.empty()) return root_;
    for (std::string_view selector : selectors) {
        if (const CustomProperties* scope = find(selector, std::hash<std::string_view>{}(selector))) return *scope;
    }
    return root_;
}

}  // namespace cssfilter::lower
