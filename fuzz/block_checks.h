// What must hold for every block that WF_Import returns and for every text
// that WF_Export writes, whatever the input was. Each check returns an empty
// string when everything holds, else a description of the first fault; the
// fuzz targets abort on it and the regression tests print it.
#pragma once

#include <string>
#include <string_view>

#include "base/little_endian.h"

namespace cssfilter::fuzzing {

// The 12-byte header, and records that lie back to back up to totalBytes,
// each with a terminated name of its own, known attribute records that end
// exactly at the record's end, only known mask bits and zero reserved bytes.
std::string checkImporterBlock(ConstBytes block);

// A memory output block of WF_Export: the text, then exactly one zero byte,
// no zero byte inside the text, and the length that bytesWritten reported.
std::string checkExportBlock(ConstBytes block, std::uint32_t bytesWritten);

// The layout of exported CSS that holds whatever the style names and face
// names contain: empty, or beginning with a selector (empty when a name's
// first unit is zero) and ending with the closing of a rule.
std::string checkExportedText(std::string_view text);

// The start of a text with its control and non-ASCII bytes escaped.
std::string excerpt(std::string_view text);

}  // namespace cssfilter::fuzzing
