// Why the reader drops a piece, in the words that `check` prints and the
// preview shows: one reason ("unknown property", "value rejected", ...) and
// a detail that quotes the piece and says why, e.g.
//
//   value rejected: margin-top: "0": not a value that margin-top accepts (a bare number is not a length)
//
// The piece is the reader's text (the ANSI code page); so is the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reader/reader_observer.h"

namespace cssfilter::cli {

// "unknown property", "value rejected", ...
const char* dropReasonName(DropReason reason);

// What was dropped and why, after the reason.
std::string dropDetail(DropReason reason, std::string_view text, std::int16_t property);

// "reason: detail", the whole of it.
std::string dropWords(DropReason reason, std::string_view text, std::int16_t property);

}  // namespace cssfilter::cli
