// A style sheet read as WF_Import reads it, with the reader's observer
// attached: the report of every dropped piece, of every style name that
// export will refuse, and of a zero byte that cuts the text short, then the
// summary line that `cssfilter check` prints (and `cssfilter demo` shows).
#pragma once

#include <optional>
#include <string>

#include "base/little_endian.h"
#include "cli/host/css_encoding.h"

namespace cssfilter::cli {

struct StyleSheetCheck {
    // "IN:LINE:COLUMN: reason: detail" lines in source order, then the
    // summary line; empty when the text was refused before parsing.
    std::string report;
    std::size_t rules = 0;
    // Set when WF_Import would fail on this text: its code and why.
    std::optional<unsigned> importError;
    std::string why;
};

// `input` is the text as the command hands it to WF_Import (its mark put
// in front). The pieces of the text in the report are UTF-8, or the bytes
// the filter read with `--encoding ansi`.
StyleSheetCheck checkStyleSheet(const std::string& label, ConstBytes input, CssEncoding encoding);

}  // namespace cssfilter::cli
