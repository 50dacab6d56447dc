#include "model/stylesheet.h"

namespace cssfilter {

Stylesheet::~Stylesheet() {
    while (!rules_.empty()) rules_.pop_back();
    declarationSets_.clear();
}

void Stylesheet::addRule(std::unique_ptr<Rule> rule) {
    if (!rule) return;
    const auto index = static_cast<std::uint32_t>(rules_.size());
    for (const auto& selector : rule->selectors()) {
        const auto next = static_cast<std::uint32_t>(occurrences_.size());
        TextEntry& entry = *texts_.tryEmplace(std::string_view(selector->text()), TextEntry{}).first;
        if (entry.first == kEndOfChain) {
            entry.first = next;
        } else {
            // A rule that lists the same text twice still matches once.
            if (occurrences_[entry.last].rule == index) continue;
            occurrences_[entry.last].next = next;
        }
        entry.last = next;
        occurrences_.push_back({index, kEndOfChain});
    }
    rules_.push_back(std::move(rule));
}

std::vector<const Declaration*> Stylesheet::collectDeclarations(std::string_view selectorText) const {
    std::vector<const Declaration*> result;
    forEachRuleMatching(selectorText, [&result](std::uint32_t, const Rule& rule) {
        for (const auto& declaration : rule.declarations()) result.push_back(declaration.get());
    });
    return result;
}

const DeclarationSet& Stylesheet::setOfSharedRule(std::uint32_t rule) {
    const auto [slot, isNew] = setsOfSharedRules_.try_emplace(rule, std::string());
    DeclarationSet& set = slot->second;
    if (isNew) {
        for (const auto& declaration : rules_[rule]->declarations()) set.set(declaration->property, declaration->value);
    }
    return set;
}

// Only the last value of each property counts, so a rule's own merged set
// adds to the text's set exactly what its declarations, one by one, would.
const DeclarationSet& Stylesheet::declarationsFor(std::string_view selectorText) {
    TextEntry* entry = texts_.find(selectorText);
    if (entry != nullptr && entry->declarations != nullptr) return *entry->declarations;

    DeclarationSet& set = declarationSets_.emplace_back(std::string(selectorText));
    const std::optional<std::uint32_t> onlyRule = onlyRuleMatching(selectorText);
    if (onlyRule && rules_[*onlyRule]->selectors().size() > 1) {
        set.copyEntries(setOfSharedRule(*onlyRule));
    } else {
        forEachRuleMatching(selectorText, [this, &set](std::uint32_t index, const Rule& rule) {
            if (rule.selectors().size() > 1) {
                for (const auto& [property, value] : setOfSharedRule(index).entries()) set.set(property, value);
            } else {
                for (const auto& declaration : rule.declarations()) set.set(declaration->property, declaration->value);
            }
        });
    }
    // A text no rule carries gets an entry of its own, keyed by the set's name.
    if (entry == nullptr) entry = texts_.tryEmplace(std::string_view(set.name()), TextEntry{}).first;
    entry->declarations = &set;
    return set;
}

}  // namespace cssfilter
