#include "model/stylesheet.h"

#include <algorithm>
#include <stdexcept>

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

// The values are the rule's own, which live as long as the style sheet.
void Stylesheet::addDeclarationsOf(const Rule& rule, DeclarationSet& set) {
    if (set.empty()) set.reserve(std::min(rule.declarations().size(), kSetSizeHint));
    for (const auto& declaration : rule.declarations()) set.setKept(declaration->property, declaration->value);
}

const DeclarationSet& Stylesheet::setOfSharedRule(std::uint32_t rule) {
    const auto [slot, isNew] = setsOfSharedRules_.try_emplace(rule, std::string_view());
    DeclarationSet& set = slot->second;
    if (isNew) addDeclarationsOf(*rules_[rule], set);
    return set;
}

std::optional<std::uint32_t> Stylesheet::onlyRuleOf(const TextEntry& entry) const {
    if (entry.first == kEndOfChain || entry.first != entry.last) return std::nullopt;
    return occurrences_[entry.first].rule;
}

void Stylesheet::mergeDeclarationsOf(const TextEntry& entry, DeclarationSet& set) {
    if (const std::optional<std::uint32_t> onlyRule = onlyRuleOf(entry)) {
        const std::uint32_t rule = *onlyRule;
        if (rules_[rule]->selectors().size() > 1) {
            set.copyEntries(setOfSharedRule(rule));
        } else {
            addDeclarationsOf(*rules_[rule], set);
        }
        return;
    }
    forEachRuleOf(entry, [this, &set](std::uint32_t index, const Rule& rule) {
        if (rule.selectors().size() > 1) {
            for (const auto& [property, value] : setOfSharedRule(index).entries()) set.setKept(property, value);
        } else {
            addDeclarationsOf(rule, set);
        }
    });
}

// Only the last value of each property counts, so a rule's own merged set
// adds to the text's set exactly what its declarations, one by one, would.
const DeclarationSet& Stylesheet::declarationsFor(std::string_view selectorText) {
    auto [entry, keyText] = entryToAskFor(selectorText);
    if (entry->hasCachedSet()) return declarationSets_[entry->declarations];

    // Sets past 32-bit indexes cannot be told apart from the two marks.
    if (declarationSets_.size() >= kMergedOnly) throw std::length_error("too many declaration sets");
    const auto index = static_cast<std::uint32_t>(declarationSets_.size());
    DeclarationSet& set = declarationSets_.emplace_back(keyText);
    mergeDeclarationsOf(*entry, set);
    entry->declarations = index;
    return set;
}

void Stylesheet::mergeDeclarationsInto(std::string_view selectorText, DeclarationSet& set) {
    auto [entry, keyText] = entryToAskFor(selectorText);
    set.clear(keyText);
    if (entry->hasCachedSet()) {
        set.copyEntries(declarationSets_[entry->declarations]);
        return;
    }
    mergeDeclarationsOf(*entry, set);
    entry->declarations = kMergedOnly;
}

// A set is named by the text the index keeps: a selector's own, or, for a
// text no rule carries, a copy kept here.
std::pair<Stylesheet::TextEntry*, std::string_view> Stylesheet::entryToAskFor(std::string_view selectorText) {
    auto [entry, keyText] = texts_.findWithKey(selectorText);
    if (entry == nullptr) {
        keyText = ownTexts_.emplace_back(selectorText);
        entry = texts_.tryEmplace(keyText, TextEntry{}).first;
    }
    return {entry, keyText};
}

}  // namespace cssfilter
