// Which at-rules' blocks the flattening reads: a @media whose query list
// matches, a @supports whose condition holds, every @layer; no other.
//
// The reader asks first, to pass over the blocks left out without building
// them, and keeps the answer in the rule (`Rule::blockReadAnswer`); the
// flattening takes it from there, so each condition is worked out once. A
// rule read without asking has its condition worked out when asked. So the
// rules asked about are read with this object's reads() as the reader's
// ParseOptions::readsAtRuleBlock, or with none.
#pragma once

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

    bool conditionHolds(const Rule& atRule, Condition condition) const;

    const LoweringOptions options_;
    const DeclarationTest& readsDeclaration_;
};

}  // namespace cssfilter::lower
