// The full selectors of a nested rule, as the filter reads them: plain
// selector texts, with no :is().
//
// Each selector of the nested rule is combined with each selector of its
// parent, the parent's first: "&" stands for the parent selector as written
// ("&:hover", ".x &", "& + &"), and a selector without "&" is a descendant
// of it ("p" in ".a" is ".a p", "> p" is ".a > p"). A parent that is not a
// plain compound selector cannot be spliced into the middle of another
// compound (".x&" in ".a .b" would need :is()), nor can a type selector
// ("div" after ".x"): such a nested rule is left out with its reason.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

// More selectors than this, multiplied out, leave the nested rule out: a few
// levels of long lists would otherwise make millions.
inline constexpr std::size_t kMaxNestedSelectors = 1024;

// The selectors of a list as written, each without the white space around it.
std::vector<std::string_view> selectorsOf(const ComponentValues& prelude);

// The full selectors, made as the one text of the rule's selector list.
struct NestedSelectors {
    std::string text;                  // the selectors joined as a list: "a b, a c"
    std::vector<std::size_t> lengths;  // of each selector in `text`, one after another, ", " between
    std::string failure;               // not empty: the rule is left out, for this reason
};

NestedSelectors nestSelectors(std::span<const std::string_view> parents, const ComponentValues& nestedPrelude);

// The same for one nested rule after another, in lists that are reused: no
// rule makes lists of its own once they have grown to its size.
class SelectorNesting {
public:
    // Valid until the next call.
    const NestedSelectors& nest(std::span<const std::string_view> parents, const ComponentValues& nestedPrelude);

private:
    NestedSelectors result_;
    std::vector<std::span<const ComponentValue>> items_;
    std::vector<const ComponentValue*> ampersands_;
};

// The selectors joined as one list: "a, b"; appended to `out`, or as a
// text of its own.
void appendJoined(std::string& out, std::span<const std::string_view> selectors);
std::string joinSelectors(std::span<const std::string_view> selectors);
// Whether `text` is the selectors joined as one list.
bool isListOf(std::string_view text, std::span<const std::string_view> selectors);

}  // namespace cssfilter::lower
