// The declarations of a rule with several selectors that can still decide
// a record, for the writers that walk a style's declarations in order
// (margins, padding, borders). The importer works them out once per rule
// (see converted_styles.h).
//
// Those walks let a later declaration of a property replace an earlier one,
// except that a border colour that is no colour and an empty padding are
// passed over (passed_over.h). So of each property only the last declaration counts, and,
// for those two kinds, also the last one that is not passed over; every
// other declaration changes nothing. Keeping just these, in source order,
// gives every walk the same result, and a rule that many names share is
// cut down once instead of walked in full for each name.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "model/rule.h"

namespace cssfilter {

// The deciding declarations of a list, in source order.
std::vector<const Declaration*> decisiveDeclarationsOf(std::span<const std::unique_ptr<Declaration>> declarations);

}  // namespace cssfilter
