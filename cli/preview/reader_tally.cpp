/*
 * Sorts each declaration into one of three outcomes and words the totals as a sentence; the rule
 * and style counts are set by whoever owns the tally.
 */
#include "cli/preview/reader_tally.h"

#include "cli/host/plain_text.h"

namespace cssfilter::cli {

void ReaderTally::countDeclaration(std::size_t kept, std::size_t drops) {
    ++declarations;
    // Tested before the drops, so a declaration that gave nothing counts as dropped even when no
    // drop was reported for it.
    if (kept == 0) {
        ++dropped;
    } else if (drops == 0) {
        ++keptWhole;
    } else {
        // Something was kept and something dropped, for example kept 3 and drops 1.
        ++keptInPart;
    }
}

std::string tallyLine(const ReaderTally& t) {
    // The verb agrees with keptWhole alone, and the two counts after it share that verb: "1 is
    // kept whole, 2 in part, 0 dropped".
    return "the reader keeps " + plural(t.rules, "rule", "rules") + " (" + plural(t.styles, "style", "styles") +
           ") and drops " + std::to_string(t.droppedRules) + "; of the " +
           plural(t.declarations, "declaration", "declarations") + " written in the rules it keeps, " +
           std::to_string(t.keptWhole) + (t.keptWhole == 1 ? " is" : " are") + " kept whole, " +
           std::to_string(t.keptInPart) + " in part, " + std::to_string(t.dropped) + " dropped";
}

}  // namespace cssfilter::cli
