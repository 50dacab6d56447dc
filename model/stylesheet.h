// The in-memory style sheet: an ordered list of rules, and an index from
// selector text to the rules that carry it.
//
// A rule matches a selector text when one of its selectors has exactly that
// text; no element, class or id cascade applies. Rules are only appended, so
// the index is kept as they come and no question about one text walks all
// rules. The style sheet keeps no cache of answers: whoever asks the same
// thing often (the importer) keeps what it needs itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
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
    // Rules go last to first.
    virtual ~Stylesheet();

    // Appends and takes ownership; null is ignored.
    void addRule(std::unique_ptr<Rule> rule);

    const std::vector<std::unique_ptr<Rule>>& rules() const { return rules_; }

    // All declarations of the matching rules, in rule order and source order,
    // duplicates kept. The pointers are borrowed from the rules.
    std::vector<const Declaration*> collectDeclarations(std::string_view selectorText) const;

    // The merged declarations of the matching rules, the last value of a
    // property winning. The set views the rules' values and is named by
    // `selectorText`: both must outlive it.
    DeclarationSet declarationsFor(std::string_view selectorText) const;
    // The same into `set`, which is emptied first and keeps its room.
    void mergeDeclarationsInto(std::string_view selectorText, DeclarationSet& set) const;
    // Sets every declaration of `rule` in `set`, in order.
    static void addDeclarationsOf(const Rule& rule, DeclarationSet& set);

    // Calls `visit(index, rule)` with each rule that has a selector of
    // exactly this text, in rule order.
    template <typename Visit>
    void forEachRuleMatching(std::string_view selectorText, Visit visit) const {
        const TextEntry* entry = texts_.find(selectorText);
        if (entry == nullptr) return;
        for (std::uint32_t at = entry->first; at != kEndOfChain; at = occurrences_[at].next) {
            const std::uint32_t rule = occurrences_[at].rule;
            visit(rule, *rules_[rule]);
        }
    }
    // The one rule that has a selector with this text, when exactly one
    // has; texts of the same rule then have the same declarations.
    std::optional<std::uint32_t> onlyRuleMatching(std::string_view selectorText) const;

private:
    // The rules that carry one selector text, as a chain through
    // occurrences_: each rule once, in rule order.
    struct Occurrence {
        std::uint32_t rule;
        std::uint32_t next;
    };
    static constexpr std::uint32_t kEndOfChain = 0xFFFFFFFF;
    struct TextEntry {
        std::uint32_t first = kEndOfChain;
        std::uint32_t last = kEndOfChain;
    };
    // Room made in a new set: a style has a handful of properties.
    static constexpr std::size_t kSetSizeHint = 16;

    std::vector<std::unique_ptr<Rule>> rules_;
    std::vector<Occurrence> occurrences_;
    // Keys view the selectors' own texts, which live as long as the rules.
    TextTable<TextEntry> texts_;
};

}  // namespace cssfilter
