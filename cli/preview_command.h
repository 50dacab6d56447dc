// `cssfilter preview`: one self-contained HTML page that shows every style
// of a style sheet before and after its trip through the host's styles.
#pragma once

#include <string>

namespace cssfilter::cli {

struct PreviewOptions {
    std::string input = "-";  // a CSS file, or "-" for standard input
    std::string output;       // the HTML file; empty for standard output
};

// Runs the whole command; returns the process exit status.
int runPreview(const PreviewOptions& options);

}  // namespace cssfilter::cli
