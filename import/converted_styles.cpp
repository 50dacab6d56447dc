/*
 * Answers the importer's questions about selector texts and shared rules from lookup tables that
 * fill as conversion proceeds. An entry for a shared rule is created by the first call that stores
 * something for it, and its merged set, decisive declarations and record are then filled
 * independently, in whatever order they are asked for.
 */
#include "import/converted_styles.h"

#include "import/decisive_declarations.h"

namespace cssfilter {

bool ConvertedStyles::meetText(std::string_view selectorText) { return texts_.tryEmplace(selectorText, true).second; }

bool ConvertedStyles::claimName(ConstBytes nameUnits) {
    const std::string_view key(reinterpret_cast<const char*>(nameUnits.data()), nameUnits.size());
    // The key views the caller's bytes, while the callback supplies an arena copy for the table to
    // keep, so the caller may reuse its buffer.
    return names_.tryEmplace(key, true, [this](std::string_view units) { return nameCopies_.keepText(units); }).second;
}

std::optional<std::uint32_t> ConvertedStyles::onlySharedRuleOf(const Stylesheet& sheet,
                                                                std::string_view selectorText) {
    const std::optional<std::uint32_t> rule = sheet.onlyRuleMatching(selectorText);
    // A rule with a single selector is refused because no second name could reuse its record.
    if (rule && sheet.rules()[*rule]->selectors().size() > 1) return rule;
    return std::nullopt;
}

const SharedRuleRecord* ConvertedStyles::recordOfSharedRule(std::uint32_t rule) const {
    const auto kept = sharedRules_.find(rule);
    // Finding the entry is not enough: it may hold only a merged set or decisive declarations so
    // far.
    if (kept == sharedRules_.end() || !kept->second.record) return nullptr;
    return &*kept->second.record;
}

void ConvertedStyles::keepRecordOfSharedRule(std::uint32_t rule, const StyleRecordFields& fields,
                                             ConstBytes attributes) {
    SharedRuleRecord& kept = sharedRule(rule).record.emplace();
    kept.fields = fields;
    kept.attributes.assign(attributes.begin(), attributes.end());
}

// Only the last value of each property counts, so a rule's own merged set
// adds to the text's set exactly what its declarations, one by one, would.
void ConvertedStyles::mergeDeclarations(const Stylesheet& sheet, std::string_view selectorText,
                                        DeclarationSet& set) {
    set.clear(selectorText);
    sheet.forEachRuleMatching(selectorText, [this, &set](std::uint32_t index, const Rule& rule) {
        if (rule.selectors().size() < 2) {
            Stylesheet::addDeclarationsOf(rule, set);
            return;
        }
        std::optional<DeclarationSet>& merged = sharedRule(index).merged;
        // Built for the first name that meets this rule; later names only copy the merged entries
        // below.
        if (!merged) Stylesheet::addDeclarationsOf(rule, merged.emplace(std::string_view()));
        for (const auto& [property, value] : merged->entries()) set.setKept(property, value);
    });
}

const std::vector<const Declaration*>& ConvertedStyles::decisiveDeclarationsOf(std::uint32_t index,
                                                                               const Rule& rule) {
    std::optional<std::vector<const Declaration*>>& decisive = sharedRule(index).decisive;
    // The qualified name is needed: unqualified, it would find this member function instead of the
    // free one.
    if (!decisive) decisive = cssfilter::decisiveDeclarationsOf(rule.declarations());
    return *decisive;
}

}  // namespace cssfilter
