// Which declarations the writers that walk a style's declarations in order
// pass over, as if they were not there: a border side colour that is no
// colour, and an empty padding. Every other declaration of a walked
// property replaces what an earlier one gave, even with a value the writer
// cannot use. What selects the declarations that can still decide a record
// follows the same rule.
#pragma once

#include "model/declaration.h"

namespace cssfilter {

bool isPassedOver(const Declaration& declaration);

}  // namespace cssfilter
