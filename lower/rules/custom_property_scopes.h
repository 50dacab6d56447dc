// The custom properties of a style sheet: those that `:root`, `html` and
// `*` rules declare are the sheet's own, seen everywhere (a selector list
// with one of them among its selectors counts); those that any other rule
// declares apply, in front of the sheet's own, to the rules of each of its
// selectors. A rule with a selector list takes those of the first of its
// selectors that has any.
// In each scope the last declaration in cascade order wins.
//
// Scopes are made only for the selectors that declare custom properties, and
// found by a hash of the selector's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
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
    struct SelectorScope {
        std::string_view selector;
        std::size_t hash = 0;
        CustomProperties* scope = nullptr;
    };

    // The scope of `selector`, of that hash, or nullptr.
    CustomProperties* find(std::string_view selector, std::size_t hash) const;
    CustomProperties& scopeOf(std::string_view selector);
    void index(const SelectorScope& selectorScope);

    CustomProperties root_;
    // Each chained to root_; a deque keeps them where they are made.
    std::deque<CustomProperties> scopes_;
    // The selectors of `scopes_` by hash: open addressing, at most half
    // full; an empty slot has no scope.
    std::vector<SelectorScope> slots_;
};

}  // namespace cssfilter::lower
