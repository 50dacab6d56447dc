// Text of host records made readable: UTF-16LE names (through the records
// library's conversion) and Windows-1252 face
// names (the ANSI code page of the filter's Linux build) as UTF-8, and
// quoting for one-line display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/little_endian.h"
#include "records/utf16_text.h"

namespace cssfilter::hostblock {

// `units` UTF-16LE units from `offset`, up to the first zero unit. Unpaired
// surrogates become U+FFFD. `terminated` tells whether a zero unit was met.
std::string utf16ToUtf8(ConstBytes bytes, std::size_t offset, std::size_t units, bool* terminated = nullptr);

// Windows-1252 bytes as UTF-8, up to the first zero byte. The five bytes the
// code page leaves undefined map to the C1 controls of the same value.
std::string ansiToUtf8(std::string_view ansi);

// The text in double quotes, with backslash, quote and control characters
// escaped (\n, \t, \r, \xNN), so that it stays on one line.
std::string quoted(std::string_view utf8);

// One code point as UTF-8.
using records::appendUtf8;

}  // namespace cssfilter::hostblock
