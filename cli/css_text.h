// The CSS text as the reader sees it: what WF_Import makes of the caller's
// bytes before parsing. Narrow text is used up to its first zero byte;
// UTF-16 with a byte-order mark (either order) is converted to the ANSI code
// page, one byte per unit. `check` parses this text, so that its line and
// column numbers are those of the text the filter reads.
#pragma once

#include <optional>
#include <string>

#include "cli/file_io.h"

namespace cssfilter::cli {

struct CssText {
    std::string narrow;      // the text the reader parses
    bool fromUtf16 = false;  // the input was UTF-16 with a byte-order mark
};

// Nothing when WF_Import would refuse the text as bad input data (error 1):
// it is empty, starts with a zero byte, or is UTF-16 that the code page
// cannot hold one byte per character.
std::optional<CssText> cssTextOf(const Bytes& input);

}  // namespace cssfilter::cli
