/*
 * Picks the at-rules whose blocks are read: the rule's name chooses the check, and the check takes
 * the answer stored in the rule before working out the prelude itself.
 */
#include "lower/rules/at_rule_blocks.h"

#include "base/ascii.h"
#include "lower/rules/media_query.h"

namespace cssfilter::lower {

bool AtRuleBlocks::reads(const Rule& atRule) {
    if (equalsIgnoringCase(atRule.atName, "media")) return mediaMatches(atRule);
    if (equalsIgnoringCase(atRule.atName, "supports")) return supportsHolds(atRule);
    return equalsIgnoringCase(atRule.atName, "layer");
}

bool AtRuleBlocks::conditionHolds(const Rule& atRule, Condition condition) const {
    // The reader's answer, given by reads() when it met the rule.
    if (atRule.blockReadAnswer.has_value()) return *atRule.blockReadAnswer;
    // Reached only when the rule carries no stored answer; nothing is stored here, so asking again
    // evaluates the prelude again.
    if (condition == Condition::Media) return mediaQueryListMatches(atRule.prelude(), options_);
    return supportsConditionHolds(atRule.prelude(), readsDeclaration_);
}

}  // namespace cssfilter::lower
