// The custom properties of a style sheet: those that `:root`, `html` and
// `*` rules declare are the sheet's own, seen everywhere (a selector list
// with one of them among its selectors counts); those that any other rule
// declares apply, in front of the sheet's own, to the rules of each of its
// selectors. A rule with a selector list takes those of the first of its
// selectors that has any.
// In each scope the last declaration in cascade order wins.
#pragma once

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lower/rules/rule_flattening.h"
#include "lower/values/custom_properties.h"

namespace cssfilter::lower {

// Whether one of the selectors is `:root`, `html` or `*`.
bool selectsTheRoot(std::span<const std::string_view> selectors);

class CustomPropertyScopes {
public:
    // The declarations and selectors of `rules` must outlive the scopes:
    // neither values nor selectors are copied.
    explicit CustomPropertyScopes(const std::vector<FlatRule>& rules);

    CustomPropertyScopes(const CustomPropertyScopes&) = delete;
    CustomPropertyScopes& operator=(const CustomPropertyScopes&) = delete;

    // The scope for the declarations of a rule with these selectors.
    const CustomProperties& scopeFor(std::span<const std::string_view> selectors) const;
    const CustomProperties& sheetScope() const { return root_; }

private:
    CustomProperties root_;
    // Each chained to root_; the nodes of the map stay where they are made.
    std::unordered_map<std::string_view, CustomProperties> bySelector_;
};

}  // namespace cssfilter::lower
