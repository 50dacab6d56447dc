// Lowering a declaration written as text, for the tests: the lowered
// declarations as "property: value" joined by "; ", or "dropped: REASON".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lower/lowering_options.h"
#include "lower/syntax/component_value.h"

namespace cssfilter::lower::testing {

struct LoweringSetup {
    LoweringOptions options;
    double rootFontSizePt = 12;
    std::string_view customProperties;  // declarations of the scope, e.g. "--a: 1px; --b: red"
    std::string_view ruleColor;         // the rule's color value, or empty for none
    std::string_view ruleFontSize;      // the rule's font-size value, or empty for none
};

std::string lowered(std::string_view declaration, const LoweringSetup& setup = {});

struct LoweringCase {
    const char* declaration;
    const char* expected;  // as `lowered` gives it
};

// Expects `lowered` of each case's declaration to be its expected text.
void expectLowered(const std::vector<LoweringCase>& cases, const LoweringSetup& setup = {});

// Calls `visit` with each declaration of `rules` and of the rules nested in
// them, in source order.
void forEachDeclaration(const Rules& rules, const std::function<void(const Declaration&)>& visit);

}  // namespace cssfilter::lower::testing
