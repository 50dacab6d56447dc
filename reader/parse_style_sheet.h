// The top of the CSS reader: turns CSS text into the style sheet model.
#pragma once

#include <string_view>

#include "model/stylesheet.h"
#include "reader/reader_observer.h"
#include "reader/scanner.h"

namespace cssfilter {

// Walks the text once and appends one rule for every selector prelude that
// is followed by a block. ScanOutcome::NotAStyleSheet, with nothing added,
// when the text is empty or begins with an HTML prologue; Complete after a
// whole pass, whether or not a rule was added. The text ends at its first
// zero byte. The observer only listens: the sheet is the same with or
// without one. Scanner state lives in one object per call; nothing is
// shared between parses.
ScanOutcome parseStyleSheet(std::string_view text, Stylesheet& sheet, ReaderObserver* observer = nullptr);

}  // namespace cssfilter
