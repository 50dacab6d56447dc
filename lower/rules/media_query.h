// Whether an @media rule's query list matches the medium and page that the
// lowering is for.
//
// Media types (all, print, screen; every other type matches nothing),
// `only`, `not`, `and`, `or`, and the features: width and height (the page
// is LoweringOptions::pageWidthPt wide and pageHeightPt() high; device-width
// and device-height are the same), their min-/max- forms and the range
// syntax (`width >= 600px`, `400px < width <= 700px`), orientation,
// aspect-ratio, resolution (96dpi), the colour features of a colour device,
// the interaction features of the medium (a printed page hovers and points
// with nothing, a screen with a fine pointer that hovers), and the user
// preferences at their initial values (prefers-color-scheme: light,
// prefers-reduced-motion: no-preference, …). A feature this list does not
// know (vendor-prefixed ones among them) is unknown, and a query with an
// unknown result matches nothing; a query that does not parse matches
// nothing, the others of its list still count.
#pragma once

#include "lower/lowering_options.h"
#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

bool mediaQueryListMatches(const ComponentValues& prelude, const LoweringOptions& options);

}  // namespace cssfilter::lower
