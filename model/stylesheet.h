// The in-memory style sheet: an ordered list of rules, and the merged
// declarations of a selector text, built on request.
//
// A rule matches a selector text when one of its selectors has exactly that
// text; no element, class or id cascade applies. Rules are only appended, so
// the stylesheet keeps an index from selector text to the rules that carry it
// and never has to walk all rules to answer for one text.
#pragma once

#include <cstdint>
#include <map>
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

    // Indexes into rules() of the rules that have a selector with exactly
    // this text, in rule order, each rule once.
    const std::vector<std::uint32_t>& rulesMatching(std::string_view selectorText) const;

    // All declarations of the matching rules, in rule order and source order,
    // duplicates kept. The pointers are borrowed from the rules.
    std::vector<const Declaration*> collectDeclarations(std::string_view selectorText) const;

    // The merged declarations of the matching rules, the last value of a
    // property winning; built on first request and cached.
    const DeclarationSet& declarationsFor(std::string_view selectorText);

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::vector<std::unique_ptr<Rule>> rules_;
    // Keys point into the selectors' own texts, which live as long as the rules.
    std::unordered_map<std::string_view, std::vector<std::uint32_t>, TextHash, std::equal_to<>> ruleIndex_;
    std::map<std::string, std::unique_ptr<DeclarationSet>, std::less<>> declarationSets_;
};

}  // namespace cssfilter
