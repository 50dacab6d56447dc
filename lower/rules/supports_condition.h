// Whether an @supports rule's block is kept: its condition must name only
// declarations that the filter reads (as the caller's `readsDeclaration`
// decides) and hold when each of them holds. `selector()`, `font-tech()`,
// `font-format()` and anything else that is not a declaration do not hold:
// what they ask about is not the filter's to answer.
#pragma once

#include <functional>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

using DeclarationTest = std::function<bool(const Declaration&)>;

bool supportsConditionHolds(const ComponentValues& prelude, const DeclarationTest& readsDeclaration);

}  // namespace cssfilter::lower
