// The layout of a lowered style sheet: one rule per style rule that keeps a
// declaration (the filter makes no style of an empty rule), its selectors
// as written on the first line, one declaration a line indented
// by two spaces, and an empty line between rules:
//
//   .btn, .nav > a {
//     margin-left: 12pt;
//     color: #0d6efd !important;
//   }
//
// Nothing else: no comments, no at-rules. The text is UTF-8 without a
// byte-order mark, every line ended by "\n".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lower/values/declaration_lowering.h"

namespace cssfilter::lower {

void writeLoweredRule(std::string& out, std::string_view selectorText,
                      const std::vector<LoweredDeclaration>& declarations);

}  // namespace cssfilter::lower
