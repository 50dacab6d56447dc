// A style sheet read as WF_Import reads it, with the reader's observer
// attached: the report of every dropped piece and the summary line that
// `cssfilter check` prints (and `cssfilter demo` shows).
#pragma once

#include <optional>
#include <string>

#include "cli/file_io.h"

namespace cssfilter::cli {

struct StyleSheetCheck {
    // "IN:LINE:COLUMN: reason: detail" lines, then the summary line; empty
    // when the text was refused before parsing.
    std::string report;
    std::size_t rules = 0;
    // Set when WF_Import would fail on this text: its code and why.
    std::optional<unsigned> importError;
    std::string why;
};

StyleSheetCheck checkStyleSheet(const std::string& label, const Bytes& input);

}  // namespace cssfilter::cli
