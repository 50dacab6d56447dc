// The in-memory style sheet: an ordered list of rules, and the merged
// declarations of a selector text, built on request.
//
// A rule matches a selector text when one of its selectors has exactly that
// text; no element, class or id cascade applies. Rules are only appended, so
// the stylesheet keeps an index from selector text to the rules that carry it
// and never has to walk all rules to answer for one text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/declaration_set.h"
#include "model/rule.h"

namespace cssfilter {

class Stylesheet {
public:
    Stylesheet() = default;
    Stylesheet(const Stylesheet&) = delete;
    Stylesheet& operator=(const Stylesheet&) = delete;
    // Rules go last to first, then the cached declaration sets.
    virtual ~Stylesheet();

    // Appends and takes ownership; null is ignored.
    void addRule(std::unique_ptr<Rule> rule);

    const std::vector<std::unique_ptr<Rule>>& rules() const { return rules_; }

    // All declarations of the matching rules, in rule order and source order,
    // duplicates kept. The pointers are borrowed from the rules.
    std::vector<const Declaration*> collectDeclarations(std::string_view selectorText) const;

    // The merged declarations of the matching rules, the last value of a
    // property winning; built on first request and cached.
    const DeclarationSet& declarationsFor(std::string_view selectorText);

private:
    // The rules that carry one selector text, as a chain through
    // occurrences_: each rule once, in rule order.
    struct Occurrence {
        std::uint32_t rule;
        std::uint32_t next;
    };
    struct Chain {
        std::uint32_t first;
        std::uint32_t last;
    };
    static constexpr std::uint32_t kEndOfChain = 0xFFFFFFFF;

    // Calls `visit` with each rule that has a selector of exactly this text.
    template <typename Visit>
    void forEachRuleMatching(std::string_view selectorText, Visit visit) const {
        const auto chain = ruleIndex_.find(selectorText);
        if (chain == ruleIndex_.end()) return;
        for (std::uint32_t at = chain->second.first; at != kEndOfChain; at = occurrences_[at].next) {
            visit(*rules_[occurrences_[at].rule]);
        }
    }

    std::vector<std::unique_ptr<Rule>> rules_;
    // Keys point into the selectors' own texts, which live as long as the rules.
    std::unordered_map<std::string_view, Chain> ruleIndex_;
    std::vector<Occurrence> occurrences_;
    // Keys point into the sets' own names.
    std::unordered_map<std::string_view, std::unique_ptr<DeclarationSet>> declarationSets_;
};

}  // namespace cssfilter
