// The preview as one self-contained HTML page: its own small stylesheet
// inline, no script, nothing loaded from anywhere. A summary at the top,
// then one section per style in record order: name and kind, the two
// specimens side by side, and the differences in words.
//
// The page marks what a test needs to find without reading the prose:
// every style section carries data-style-name, every difference item
// data-outcome ("changed", "dropped", "overridden", "added", "no-css"); its
// declarations sit in code.declaration (one, or for "added" all that share
// one reason) and its findings in .note.
#pragma once

#include <string>

#include "cli/preview/model.h"

namespace cssfilter::cli {

std::string renderPreviewPage(const PreviewReport& report);

}  // namespace cssfilter::cli
