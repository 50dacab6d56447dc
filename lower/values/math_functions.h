// calc(), min(), max() and clamp(), nested ones included, computed into one
// quantity: a number, a length in points, a length in ems, or a
// percentage. A sum of two kinds (50% - 10px, 1em + 2px) has no one value
// without the element's box or font, so it does not reduce and the
// declaration is dropped.
#pragma once

#include <optional>
#include <string>

#include "lower/syntax/component_value.h"
#include "lower/values/length_units.h"
#include "lower/values/substituted_values.h"

namespace cssfilter::lower {

// Whether `value` is a calc(), min(), max() or clamp() function.
bool isMathFunction(const ComponentValue& value);

// The quantity `function` computes to; none with `reason` set when it does
// not reduce (mixed kinds, an unknown unit, a division by zero, bad syntax).
std::optional<Quantity> evaluateMath(const ComponentValue& function, const UnitContext& context,
                                     std::string& reason);
// The same where the function's arguments are read through `arguments` (the
// walk inside `function`, its var() replaced).
std::optional<Quantity> evaluateMath(const ComponentValue& function, SubstitutedValues&& arguments,
                                     const UnitContext& context, std::string& reason);

}  // namespace cssfilter::lower
