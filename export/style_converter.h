// One host style record, as the based-on reduction left it, turned into at
// most one CSS rule: a single element selector made from the style's name
// and the declarations its attributes give, in output order.
//
// Paragraph styles (kind 1) get the paragraph declarations (alignment,
// breaks, margins, indent, line height, borders, background, lists) and
// every character declaration; character styles (kind 2) only the character
// declarations whose charMask bit is set. No declaration, no rule.
#pragma once

#include "base/little_endian.h"
#include "model/stylesheet.h"

namespace cssfilter {

// `record` is the record itself, `recordOnward` the bytes from its start
// to the end of the record copy, from which the name is read (a name may
// run on past its record). Raises FilterError 11 for a name that cannot be
// a selector, 1 for a name that runs past the end of the copy.
void convertStyle(ConstBytes record, ConstBytes recordOnward, Stylesheet& styleSheet);

}  // namespace cssfilter
