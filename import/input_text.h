// The caller's CSS text as one zero-terminated narrow text in the system's
// ANSI code page.
//
// A text that starts with a UTF-16 byte-order mark (bytes FF FE for little-
// endian, FE FF for big-endian) is converted, one byte per unit. A narrow
// text that starts with the UTF-8 byte-order mark (EF BB BF) is UTF-8: it
// is read into UTF-16 (an ill-formed sequence becomes U+FFFD) and converted
// from there as a UTF-16 text is. Any other text is narrow already and is
// used in place. The caller's bytes are only
// read, never changed: a big-endian text is swapped in a copy.
#pragma once

#include <memory>

namespace cssfilter {

// The narrow text: `text` itself, or the converted text, which is kept in
// `narrowText`. FilterError 1 for a null or empty text, a narrow text that
// cannot be read up to its zero byte, and a UTF-16 or UTF-8 text that
// cannot be converted.
const char* acquireInputText(const char* text, std::unique_ptr<char[]>& narrowText);

}  // namespace cssfilter
