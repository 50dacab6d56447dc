// The declarations of a rule with several selectors that can still decide
// a record, for the writers that walk a style's declarations in order
// (margins, padding, borders).
//
// Those walks let a later declaration of a property replace an earlier one,
// except that a border colour that is no colour and an empty padding are
// passed over. So of each property only the last declaration counts, and,
// for those two kinds, also the last one that is not passed over; every
// other declaration changes nothing. Keeping just these, in source order,
// gives every walk the same result, and a rule that many names share is
// cut down once instead of walked in full for each name.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "model/rule.h"

namespace cssfilter {

class DecisiveDeclarations {
public:
    // The deciding declarations of `rule` (whose index in its style sheet
    // is `index`), in source order; worked out on first request.
    const std::vector<const Declaration*>& of(std::uint32_t index, const Rule& rule);

private:
    std::unordered_map<std::uint32_t, std::vector<const Declaration*>> byRule_;
};

// The deciding declarations of a list, in source order.
std::vector<const Declaration*> decisiveDeclarationsOf(std::span<const std::unique_ptr<Declaration>> declarations);

}  // namespace cssfilter
