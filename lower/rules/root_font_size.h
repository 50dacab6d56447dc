// The root font size that rem stands for: the last font-size of an `html`
// or `:root` rule given in px, pt or % (of the browser's 16px), its var()
// resolved among the sheet's own custom properties; else the option's.
#pragma once

#include <vector>

#include "lower/lowering_options.h"
#include "lower/rules/rule_flattening.h"
#include "lower/values/custom_properties.h"

namespace cssfilter::lower {

double rootFontSizePt(const std::vector<FlatRule>& rules, const CustomProperties& sheetScope,
                      const LoweringOptions& options);

}  // namespace cssfilter::lower
