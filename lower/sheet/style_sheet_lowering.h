// Lowering a whole style sheet: modern CSS (UTF-8) in, the CSS2 that the
// filter reads out (layout in lower/sheet/lowered_sheet_writer.h), with
// every piece left out and why.
//
// The steps: read the sheet (lower/syntax), flatten its rules for the
// medium and page (lower/rules/rule_flattening.h), collect its custom
// properties and root font size, lower each declaration
// (lower/values/declaration_lowering.h), let !important win
// (lower/rules/important_declarations.h), write the rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lower/lowering_options.h"
#include "lower/values/declaration_lowering.h"

namespace cssfilter::lower {

struct LoweringResult {
    std::string css;
    std::size_t rules = 0;              // written into `css`
    std::vector<DroppedPiece> dropped;  // in source order
};

LoweringResult lowerStyleSheet(std::string_view utf8Css, const LoweringOptions& options);

}  // namespace cssfilter::lower
