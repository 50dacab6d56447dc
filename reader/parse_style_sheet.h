// The top of the CSS reader: turns CSS text into the style sheet model.
#pragma once

#include <string_view>

#include "model/stylesheet.h"
#include "reader/reader_observer.h"

namespace cssfilter {

// Walks the text once and appends one rule for every selector prelude that
// is followed by a block. Returns 0 after a complete pass (whether or not a
// rule was added), -1 when the text is empty or begins with an HTML prologue.
// The text ends at its first zero byte. Scanner state lives in one object per
// call; nothing is shared between parses.
int parseStyleSheet(std::string_view text, Stylesheet& sheet, ReaderObserver* observer = nullptr);
int parseStyleSheet(const char* text, Stylesheet& sheet, ReaderObserver* observer = nullptr);

}  // namespace cssfilter
