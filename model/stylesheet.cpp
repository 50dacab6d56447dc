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
        auto& matching = ruleIndex_[std::string_view(selector->text())];
        // A rule that lists the same text twice still matches once.
        if (matching.empty() || matching.back() != index) matching.push_back(index);
    }
    rules_.push_back(std::move(rule));
}

const std::vector<std::uint32_t>& Stylesheet::rulesMatching(std::string_view selectorText) const {
    static const std::vector<std::uint32_t> none;
    auto it = ruleIndex_.find(selectorText);
    return it == ruleIndex_.end() ? none : it->second;
}

std::vector<const Declaration*> Stylesheet::collectDeclarations(std::string_view selectorText) const {
    std::vector<const Declaration*> result;
    for (std::uint32_t index : rulesMatching(selectorText)) {
        for (const auto& declaration : rules_[index]->declarations()) result.push_back(declaration.get());
    }
    return result;
}

const DeclarationSet& Stylesheet::declarationsFor(std::string_view selectorText) {
    auto cached = declarationSets_.find(selectorText);
    if (cached != declarationSets_.end()) return *cached->second;

    auto set = std::make_unique<DeclarationSet>(std::string(selectorText));
    for (std::uint32_t index : rulesMatching(selectorText)) {
        for (const auto& declaration : rules_[index]->declarations()) {
            set->set(declaration->property, declaration->value);
        }
    }
    auto [it, inserted] = declarationSets_.emplace(std::string(selectorText), std::move(set));
    return *it->second;
}

}  // namespace cssfilter
