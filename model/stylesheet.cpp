/*
 * Appends rules and finds those that carry a given selector text. addRule links one occurrence per
 * distinct text of a rule onto that text's chain, and the lookups follow that chain instead of
 * walking the rules. Collected declarations and merged values borrow from the rules, so the style
 * sheet must outlive them.
 */
#include "model/stylesheet.h"

#include <algorithm>

namespace cssfilter {

Stylesheet::~Stylesheet() {
    while (!rules_.empty()) rules_.pop_back();
}

void Stylesheet::addRule(std::unique_ptr<Rule> rule) {
    if (!rule) return;
    const auto index = static_cast<std::uint32_t>(rules_.size());
    for (const auto& selector : rule->selectors()) {
        const auto next = static_cast<std::uint32_t>(occurrences_.size());
        // This reference holds only until the next insertion, so each selector fetches its own.
        TextEntry& entry = *texts_.tryEmplace(std::string_view(selector->text()), TextEntry{}).first;
        if (entry.first == kEndOfChain) {
            entry.first = next;
        } else {
            // A rule that lists the same text twice still matches once.
            if (occurrences_[entry.last].rule == index) continue;
            occurrences_[entry.last].next = next;
        }
        // With ".a" in rules 0 and 1 alone, the entry ends with first 0 and last 1, and occurrence
        // 0 links to 1.
        entry.last = next;
        occurrences_.push_back({index, kEndOfChain});
    }
    // Moving the pointer leaves the selectors where they are, so the index keys that view their
    // texts stay valid.
    rules_.push_back(std::move(rule));
}

std::vector<const Declaration*> Stylesheet::collectDeclarations(std::string_view selectorText) const {
    std::vector<const Declaration*> result;
    forEachRuleMatching(selectorText, [&result](std::uint32_t, const Rule& rule) {
        for (const auto& declaration : rule.declarations()) result.push_back(declaration.get());
    });
    return result;
}

// The values are the rule's own, which live as long as the style sheet.
void Stylesheet::addDeclarationsOf(const Rule& rule, DeclarationSet& set) {
    if (set.empty()) set.reserve(std::min(rule.declarations().size(), kSetSizeHint));
    for (const auto& declaration : rule.declarations()) set.setKept(declaration->property, declaration->value);
}

DeclarationSet Stylesheet::declarationsFor(std::string_view selectorText) const {
    DeclarationSet set(selectorText);
    mergeDeclarationsInto(selectorText, set);
    return set;
}

void Stylesheet::mergeDeclarationsInto(std::string_view selectorText, DeclarationSet& set) const {
    set.clear(selectorText);
    forEachRuleMatching(selectorText, [&set](std::uint32_t, const Rule& rule) { addDeclarationsOf(rule, set); });
}

std::optional<std::uint32_t> Stylesheet::onlyRuleMatching(std::string_view selectorText) const {
    const TextEntry* entry = texts_.find(selectorText);
    // A chain holds a rule once, so equal ends mean a single rule, even one that repeats the text.
    if (entry == nullptr || entry->first == kEndOfChain || entry->first != entry->last) return std::nullopt;
    return occurrences_[entry->first].rule;
}

}  // namespace cssfilter
