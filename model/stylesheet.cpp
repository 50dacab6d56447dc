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
        auto [chain, isNew] = ruleIndex_.try_emplace(std::string_view(selector->text()), Chain{next, next});
        if (!isNew) {
            // A rule that lists the same text twice still matches once.
            if (occurrences_[chain->second.last].rule == index) continue;
            occurrences_[chain->second.last].next = next;
            chain->second.last = next;
        }
        occurrences_.push_back({index, kEndOfChain});
    }
    rules_.push_back(std::move(rule));
}

std::vector<const Declaration*> Stylesheet::collectDeclarations(std::string_view selectorText) const {
    std::vector<const Declaration*> result;
    forEachRuleMatching(selectorText, [&result](const Rule& rule) {
        for (const auto& declaration : rule.declarations()) result.push_back(declaration.get());
    });
    return result;
}

const DeclarationSet& Stylesheet::declarationsFor(std::string_view selectorText) {
    auto cached = declarationSets_.find(selectorText);
    if (cached != declarationSets_.end()) return *cached->second;

    auto set = std::make_unique<DeclarationSet>(std::string(selectorText));
    forEachRuleMatching(selectorText, [&set](const Rule& rule) {
        for (const auto& declaration : rule.declarations()) set->set(declaration->property, declaration->value);
    });
    const std::string_view key = set->name();
    return *declarationSets_.emplace(key, std::move(set)).first->second;
}

}  // namespace cssfilter
