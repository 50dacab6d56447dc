// What the importer remembers from one selector to the next: the names
// that have a record, and what a rule that several selectors share gives
// once worked out, so that each name gets one record and a large shared
// rule costs its size once rather than once per name.
//
// Names are compared as the record holds them, unit by unit (p and P are
// different styles, and two texts that convert to the same units are one).
// Everything is kept by index (name units, rule index), so no question
// walks what was converted before.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/little_endian.h"
#include "hostdata/style_record.h"
#include "model/model_arena.h"
#include "model/stylesheet.h"
#include "model/text_table.h"

namespace cssfilter {

// The record that one name of a shared rule got: what follows the name is
// the same for every name that only this rule carries.
struct SharedRuleRecord {
    StyleRecordFields fields;
    std::vector<std::uint8_t> attributes;
};

class ConvertedStyles {
public:
    // Notes a selector text, which must outlive this object; false when it
    // was met before. A text converts to the same units every time, so
    // whether it gets a record was decided when it was first met.
    bool meetText(std::string_view selectorText);
    // Notes that a name with these units (the little-endian bytes the record
    // holds) gets a record; false, noting nothing, when one has already.
    bool claimName(ConstBytes nameUnits);

    // The rule with several selectors that is the only one to carry
    // `selectorText`, if there is one.
    static std::optional<std::uint32_t> onlySharedRuleOf(const Stylesheet& sheet, std::string_view selectorText);

    // The record kept for a shared rule, or null.
    const SharedRuleRecord* recordOfSharedRule(std::uint32_t rule) const;
    void keepRecordOfSharedRule(std::uint32_t rule, const StyleRecordFields& fields, ConstBytes attributes);

    // Fills `set` (renamed `selectorText`, which must outlive it) with the
    // merged declarations of every rule that carries the text, the last value
    // of a property winning. A shared rule adds its own merged set, made once.
    void mergeDeclarations(const Stylesheet& sheet, std::string_view selectorText, DeclarationSet& set);

    // The declarations of a shared rule that can still decide a record (see
    // decisive_declarations.h), worked out on first request.
    const std::vector<const Declaration*>& decisiveDeclarationsOf(std::uint32_t index, const Rule& rule);

private:
    struct SharedRule {
        std::optional<DeclarationSet> merged;
        std::optional<std::vector<const Declaration*>> decisive;
        std::optional<SharedRuleRecord> record;
    };
    SharedRule& sharedRule(std::uint32_t rule) { return sharedRules_[rule]; }

    // Keys view the style sheet's selector texts.
    TextTable<bool> texts_;
    // Keys view the copies in `nameCopies_`, which never move.
    TextTable<bool> names_;
    ModelArena nameCopies_;
    // By rule index; the map's nodes keep their addresses.
    std::unordered_map<std::uint32_t, SharedRule> sharedRules_;
};

}  // namespace cssfilter
