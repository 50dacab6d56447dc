// `cssfilter preview`: one self-contained HTML page that shows every style
// of a style sheet before and after its trip through the host's styles.
#pragma once

#include <string>

#include "cli/host/css_encoding.h"

namespace cssfilter::cli {

struct PreviewOptions {
    std::string input = "-";  // a CSS file, or "-" for standard input
    std::string output;       // the HTML file; empty for standard output
    CssEncoding encoding = CssEncoding::Auto;  // how the CSS is read; the page is UTF-8
};

// Runs the whole command; returns the process exit status.
int runPreview(const PreviewOptions& options);

}  // namespace cssfilter::cli
