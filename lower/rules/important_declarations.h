// `!important` for the filter, which reads the last value of a property of
// a selector text and knows no priority: a declaration with !important wins
// over a later one without it for the same selector text and property, so
// the later one is left out of the lowered sheet.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "lower/values/declaration_lowering.h"

namespace cssfilter::lower {

class ImportantDeclarations {
public:
    // Whether `declaration`, in a rule of `selectorText`, stays (asked in
    // cascade order). The selector text must outlive this record of them.
    bool keeps(std::string_view selectorText, const LoweredDeclaration& declaration);

private:
    using Key = std::pair<std::string_view, std::string_view>;  // selector text, property
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };

    std::unordered_set<Key, KeyHash> important_;
    std::deque<std::string> properties_;  // the text of the keys' properties
};

}  // namespace cssfilter::lower
