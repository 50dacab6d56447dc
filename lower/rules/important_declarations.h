// `!important` for the filter, which reads the last value of a property of
// a selector text and knows no priority: a declaration with !important wins
// over a later one without it for the same selector text and property, so
// the later one is left out of the lowered sheet.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "lower/values/declaration_lowering.h"

namespace cssfilter::lower {

class ImportantDeclarations {
public:
    // Whether `declaration`, in a rule of `selectorText`, stays (asked in
    // cascade order).
    bool keeps(const std::string& selectorText, const LoweredDeclaration& declaration);

private:
    std::set<std::pair<std::string, std::string>, std::less<>> important_;  // selector text, property
};

}  // namespace cssfilter::lower
