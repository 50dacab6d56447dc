// The CSS text as the reader sees it: what WF_Import makes of the bytes the
// command hands it, before parsing, taken from the importer's own text
// acquisition. `check` parses this text, so that its line and column numbers
// are those of the text the filter reads (one byte per character of the
// ANSI code page, whatever the input's encoding).
#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "base/little_endian.h"

namespace cssfilter::cli {

struct CssText {
    std::string narrow;      // the text the reader parses
    bool fromUtf16 = false;  // the input was UTF-16 with a byte-order mark
    // The input's bytes after the zero byte (the zero unit, in UTF-16) that
    // ends the text, when any of them is not zero: the filter reads none
    // of them. 0 when the text runs to the input's end.
    std::size_t unreadBytes = 0;
};

// Why WF_Import refuses a text as bad input data (error 1).
enum class UnreadableText {
    Empty,               // no bytes at all
    StartsWithZero,      // a zero byte first: an empty narrow text
    Utf16NotConvertible  // UTF-16 that the code page cannot hold one byte per character
};

// The text, or why WF_Import refuses it as bad input data (error 1).
std::variant<CssText, UnreadableText> cssTextOf(ConstBytes input);

// The reason in words, e.g. "the text begins with a zero byte".
std::string unreadableTextMeaning(UnreadableText why);

}  // namespace cssfilter::cli
