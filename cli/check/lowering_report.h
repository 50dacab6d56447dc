// What `check --lower` says of the lowering, before the reader's report of
// the lowered text: each piece the lowering left out, in source order, as
// "IN:LINE:COLUMN: not lowered: "what": reason" (the line and column of the
// original sheet, the column counted in bytes of its UTF-8 text), then one
// summary line "IN: lowering: N rules written, M pieces left out".
#pragma once

#include <string>

#include "lower/sheet/style_sheet_lowering.h"

namespace cssfilter::cli {

std::string loweringReport(const std::string& label, const lower::LoweringResult& lowering);

// The label of the reader's report of the lowered text: "IN (lowered)".
std::string loweredLabel(const std::string& label);

}  // namespace cssfilter::cli
