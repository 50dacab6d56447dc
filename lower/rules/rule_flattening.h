// A modern style sheet's rules as the flat list of style rules that the
// filter reads, in the order of the cascade.
//
// @media and @supports blocks that hold are unwrapped in place, the others
// left out; @layer blocks are unwrapped and their rules ordered by layer
// (the rules outside every layer last); nested rules become rules of their
// own with full selectors (lower/rules/nesting.h), and the declarations of
// a block that follow a nested rule a rule of their own after it, so the
// order of the declarations stays that of the source. Every other at-rule
// is left out. What is left out is reported with its reason.
#pragma once

#include <string>
#include <vector>

#include "lower/lowering_options.h"
#include "lower/rules/supports_condition.h"
#include "lower/syntax/component_value.h"
#include "lower/values/declaration_lowering.h"

namespace cssfilter::lower {

struct FlatRule {
    std::string selectorText;  // as written, or the full selectors of a nested rule
    std::vector<std::string> selectors;  // each selector of the list alone
    std::vector<const Declaration*> declarations;
    SourcePosition position;
};

// Whether the flattening reads the block of this at-rule (a @media that
// matches, a @supports that holds, a @layer); every other block is left out.
bool readsAtRuleBlock(const Rule& atRule, const LoweringOptions& options, const DeclarationTest& readsDeclaration);

std::vector<FlatRule> flattenRules(const Rules& rules, const LoweringOptions& options,
                                   const DeclarationTest& readsDeclaration, std::vector<DroppedPiece>& dropped);

}  // namespace cssfilter::lower
