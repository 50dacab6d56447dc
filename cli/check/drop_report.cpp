/*
 * Copies each piece as the reader reports it and keeps a running tally beside the copies; sorting
 * waits until the list is asked for.
 */
#include "cli/check/drop_report.h"

#include <algorithm>

#include "cli/preview/source_sheet.h"

namespace cssfilter::cli {

void DropCollector::dropped(const DroppedPiece& piece) {
    drops_.push_back(Drop{piece.reason, piece.offset, std::string(piece.text), piece.property});
    // Drops inside a declaration add nothing here, as declarationRead passes on their counts.
    if (isDroppedOutsideDeclarations(piece.reason)) ++tally_.droppedRules;
}

void DropCollector::declarationRead(const ReadDeclaration& declaration) {
    tally_.countDeclaration(declaration.kept, declaration.dropped);
}

std::vector<Drop> DropCollector::inSourceOrder() const {
    std::vector<Drop> sorted = drops_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Drop& a, const Drop& b) { return a.offset < b.offset; });
    return sorted;
}

}  // namespace cssfilter::cli
