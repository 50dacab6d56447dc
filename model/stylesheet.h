// The in-memory style sheet: an ordered list of rules, and the merged
// declarations of a selector text, built on request.
//
// A rule matches a selector text when one of its selectors has exactly that
// text; no element, class or id cascade applies. Rules are only appended, so
// the stylesheet keeps an index from selector text to the rules that carry it
// and never has to walk all rules to answer for one text.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/declaration_set.h"
#include "model/rule.h"
#include "model/text_table.h"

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
    // property winning; built on first request and cached. A rule with
    // several selectors adds its own merged set, made once, so a large rule
    // that many names share costs its size once, not once per name.
    const DeclarationSet& declarationsFor(std::string_view selectorText);
    // Fills `set` with what declarationsFor gives for this text, without
    // caching a set for it: the text counts as asked for all the same
    // (hasDeclarationsFor is then true), and a later declarationsFor builds
    // and caches its set as usual. A reader that asks for each text once,
    // like the importer, then keeps one set alive instead of one per text.
    // `set` views texts of the style sheet and lives no longer than it.
    void mergeDeclarationsInto(std::string_view selectorText, DeclarationSet& set);
    // Calls `visit(index, rule)` with each rule that has a selector of
    // exactly this text, in rule order.
    template <typename Visit>
    void forEachRuleMatching(std::string_view selectorText, Visit visit) const {
        const TextEntry* entry = texts_.find(selectorText);
        if (entry != nullptr) forEachRuleOf(*entry, visit);
    }
    // The one rule that has a selector with this text, when exactly one
    // has; texts of the same rule then have the same declarations.
    std::optional<std::uint32_t> onlyRuleMatching(std::string_view selectorText) const {
        const TextEntry* entry = texts_.find(selectorText);
        return entry != nullptr ? onlyRuleOf(*entry) : std::nullopt;
    }
    // Whether declarationsFor or mergeDeclarationsInto has been asked for
    // this text.
    bool hasDeclarationsFor(std::string_view selectorText) const {
        const TextEntry* entry = texts_.find(selectorText);
        return entry != nullptr && entry->declarations != kNoSet;
    }

private:
    // The rules that carry one selector text, as a chain through
    // occurrences_: each rule once, in rule order.
    struct Occurrence {
        std::uint32_t rule;
        std::uint32_t next;
    };
    static constexpr std::uint32_t kEndOfChain = 0xFFFFFFFF;
    static constexpr std::uint32_t kNoSet = 0xFFFFFFFF;
    // Asked for through mergeDeclarationsInto only: no set is cached.
    static constexpr std::uint32_t kMergedOnly = 0xFFFFFFFE;
    // What the style sheet knows of one selector text: its chain of rules
    // and, once asked for, its declaration set.
    struct TextEntry {
        std::uint32_t first = kEndOfChain;
        std::uint32_t last = kEndOfChain;
        std::uint32_t declarations = kNoSet;  // its index in declarationSets_
        bool hasCachedSet() const { return declarations != kNoSet && declarations != kMergedOnly; }
    };
    // The entry of a text, made (with a copy of the text) if no rule carries
    // it; and the text the index keeps for it.
    std::pair<TextEntry*, std::string_view> entryToAskFor(std::string_view selectorText);

    template <typename Visit>
    void forEachRuleOf(const TextEntry& entry, Visit visit) const {
        for (std::uint32_t at = entry.first; at != kEndOfChain; at = occurrences_[at].next) {
            const std::uint32_t rule = occurrences_[at].rule;
            visit(rule, *rules_[rule]);
        }
    }
    // The rule of an entry that exactly one rule carries.
    std::optional<std::uint32_t> onlyRuleOf(const TextEntry& entry) const;
    // Fills a new set with the merged declarations of the entry's rules.
    void mergeDeclarationsOf(const TextEntry& entry, DeclarationSet& set);

    // The merged declarations of one rule with several selectors.
    const DeclarationSet& setOfSharedRule(std::uint32_t rule);
    // Sets every declaration of `rule` in `set`, in order.
    static void addDeclarationsOf(const Rule& rule, DeclarationSet& set);
    // Room made in a new set: a style has a handful of properties.
    static constexpr std::size_t kSetSizeHint = 16;

    std::vector<std::unique_ptr<Rule>> rules_;
    std::vector<Occurrence> occurrences_;
    // Keys view the selectors' own texts, which live as long as the rules,
    // or the names of the declaration sets.
    TextTable<TextEntry> texts_;
    // The cached sets; a deque keeps their addresses.
    std::deque<DeclarationSet> declarationSets_;
    // The texts asked for that no rule carries, which name their sets.
    std::deque<std::string> ownTexts_;
    // The merged sets of rules with several selectors, by rule index (the
    // map's nodes keep their addresses).
    std::unordered_map<std::uint32_t, DeclarationSet> setsOfSharedRules_;
};

}  // namespace cssfilter
