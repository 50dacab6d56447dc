#include "lower/rules/at_rule_blocks.h"

#include <algorithm>

#include "base/ascii.h"
#include "lower/rules/media_query.h"

namespace cssfilter::lower {
namespace {

bool before(SourcePosition a, SourcePosition b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

}  // namespace

bool AtRuleBlocks::reads(const Rule& atRule) {
    if (equalsIgnoringCase(atRule.atName, "media")) return mediaMatches(atRule);
    if (equalsIgnoringCase(atRule.atName, "supports")) return supportsHolds(atRule);
    return equalsIgnoringCase(atRule.atName, "layer");
}

bool AtRuleBlocks::conditionHolds(const Rule& atRule, Condition condition) {
    const SourcePosition at = atRule.position;
    auto found = std::lower_bound(answers_.begin(), answers_.end(), at,
                                  [](const Answer& answer, SourcePosition p) { return before(answer.position, p); });
    if (found != answers_.end() && !before(at, found->position)) return found->holds;
    const bool holds = workOut(atRule, condition);
    answers_.insert(found, Answer{at, holds});
    return holds;
}

bool AtRuleBlocks::workOut(const Rule& atRule, Condition condition) const {
    if (condition == Condition::Media) return mediaQueryListMatches(atRule.prelude(), options_);
    return supportsConditionHolds(atRule.prelude(), readsDeclaration_);
}

}  // namespace cssfilter::lower
