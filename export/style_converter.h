// One host style record, as the based-on reduction left it, turned into at
// most one CSS rule: a single element selector made from the style's name
// and the declarations its attributes give, in output order.
//
// Paragraph styles (kind 1) get the paragraph declarations (alignment,
// breaks, margins, indent, line height, borders, background, lists) and
// every character declaration; character styles (kind 2) only the character
// declarations whose charMask bit is set. No declaration, no rule.
#pragma once

#include "hostdata/little_endian.h"
#include "model/stylesheet.h"

namespace cssfilter {

// Raises FilterError 11 for a name that cannot be a selector.
void convertStyle(ConstBytes record, Stylesheet& styleSheet);

}  // namespace cssfilter
