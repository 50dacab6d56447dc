/*
 * Turns a lowering's result into report text, one line per piece in the order the result lists
 * them, then the summary.
 */
#include "cli/check/lowering_report.h"

#include "cli/host/plain_text.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::cli {

std::string loweringReport(const std::string& label, const lower::LoweringResult& lowering) {
    std::string out;
    for (const lower::DroppedPiece& piece : lowering.dropped) {
        out += label + ":" + std::to_string(piece.position.line) + ":" + std::to_string(piece.position.column) +
               ": not lowered: " + hostblock::quoted(piece.what) + ": " + piece.reason + "\n";
    }
    // Written even when nothing was left out, so the report is never empty.
    out += label + ": lowering: " + plural(lowering.rules, "rule", "rules") + " written, " +
           plural(lowering.dropped.size(), "piece", "pieces") + " left out\n";
    return out;
}

std::string loweredLabel(const std::string& label) { return label + " (lowered)"; }

}  // namespace cssfilter::cli
