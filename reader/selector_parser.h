// Selector parsing: turns the prelude in front of a "{" into the rule's
// selectors. A selector is its text, classified once by "*", "." and "#";
// combinators, attribute selectors and pseudo-classes stay inside the text
// of a SimpleSelector. The importer finds a rule by the exact text, so the
// normalization below decides which style names match.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/rule.h"

namespace cssfilter {

// Nothing for an empty prelude; otherwise the selectors of its
// comma-separated pieces in source order (empty pieces give none, so the
// list may be empty).
std::optional<SelectorList> parseSelectorList(std::string_view prelude);

// Trims white space, shortens every run of white space to its first
// character and removes the white space on either side of ">" and "+".
// A text of fewer than two characters is left alone.
void normalizeSelectorText(std::string& text);

// The selector of the right kind for one normalized text: "*" alone is the
// wildcard; a text with a "." is split at its first "." (before any "#");
// otherwise one with a "#" at its first "#"; anything else is simple.
std::unique_ptr<Selector> parseSelector(const std::string& text);

}  // namespace cssfilter
