/*
 * Notes where each line starts in one pass, then finds an offset's line by binary search.
 */
#include "cli/host/line_index.h"

#include <algorithm>

namespace cssfilter::cli {
namespace {

bool endsLine(std::string_view text, std::size_t at, LineBreaks breaks) {
    if (text[at] == '\n') return true;
    if (breaks == LineBreaks::LineFeed || text[at] != '\r') return false;
    // The CR of a CR LF does not count; its LF does, so the pair ends one line.
    return at + 1 == text.size() || text[at + 1] != '\n';
}

}  // namespace

LineIndex::LineIndex(std::string_view text, LineBreaks breaks) {
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (endsLine(text, i, breaks)) lineStarts_.push_back(i + 1);
    }
}

LineIndex::Position LineIndex::at(std::size_t offset) const {
    // The last line start at or before the offset.
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const auto line = static_cast<std::size_t>(after - lineStarts_.begin());
    return {line, offset - lineStarts_[line - 1] + 1};
}

}  // namespace cssfilter::cli
