// Which at-rules' blocks the flattening reads: a @media whose query list
// matches, a @supports whose condition holds, every @layer; no other.
//
// The reader asks first, to pass over the blocks left out without building
// them, and the flattening asks again for those it meets: each condition is
// worked out once, at the first ask, and its answer kept by where the
// at-rule starts (no two start at the same place).
#pragma once

#include <vector>

#include "lower/lowering_options.h"
#include "lower/rules/supports_condition.h"
#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

class AtRuleBlocks {
public:
    // The test of declarations must outlive this.
    AtRuleBlocks(const LoweringOptions& options, const DeclarationTest& readsDeclaration)
        : options_(options), readsDeclaration_(readsDeclaration) {}

    const LoweringOptions& options() const { return options_; }
    const DeclarationTest& readsDeclaration() const { return readsDeclaration_; }

    // Whether the block of `atRule` is read.
    bool reads(const Rule& atRule);
    // Whether a @media rule's query list matches, or a @supports rule's
    // condition holds.
    bool mediaMatches(const Rule& mediaRule) { return conditionHolds(mediaRule, Condition::Media); }
    bool supportsHolds(const Rule& supportsRule) { return conditionHolds(supportsRule, Condition::Supports); }

private:
    enum class Condition { Media, Supports };
    struct Answer {
        SourcePosition position;
        bool holds;
    };

    bool conditionHolds(const Rule& atRule, Condition condition);
    bool workOut(const Rule& atRule, Condition condition) const;

    const LoweringOptions options_;
    const DeclarationTest& readsDeclaration_;
    std::vector<Answer> answers_;  // by position: the reader asks in source order
};

}  // namespace cssfilter::lower
