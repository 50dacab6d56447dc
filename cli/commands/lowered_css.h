// The lowering in front of the filter, for the commands: a CSS file's text
// as UTF-8 (UTF-16 converted, a narrow text read as the ANSI code page,
// Windows-1252, up to its first zero as the filter reads it), lowered
// (lower/sheet/style_sheet_lowering.h), and the lowered text handed to the
// filter as UTF-8: behind the UTF-8 byte-order mark when it has bytes above
// 0x7F, as `--encoding auto` hands such a text, else as it is.
#pragma once

#include <string>

#include "cli/commands/lower_options.h"
#include "cli/host/css_input.h"
#include "lower/sheet/style_sheet_lowering.h"

namespace cssfilter::cli {

// The text of a CSS input (its mark in front, as readCssInput gives it) as UTF-8.
std::string utf8TextOf(const CssInput& input);

// A UTF-8 text as the filter reads it.
CssInput filterInputOfUtf8(const std::string& utf8);

struct LoweredCss {
    CssInput input;  // the lowered text as the filter takes it
    lower::LoweringResult lowering;
};

// Whether the caller reads the list of what the lowering left out (check
// does); the lowered text is the same either way.
enum class DroppedPieces { Listed, Unlisted };

LoweredCss lowerCssInput(const CssInput& original, const LowerOptions& options, DroppedPieces dropped);

// The CSS file `path` as the filter takes it: lowered when `options` ask
// for it, else exactly as readCssInput gives it.
CssInput readCssInputFor(const std::string& path, CssEncoding encoding, const LowerOptions& options);

// importCssInput on the file, lowered first when `options` ask for it.
ImportedBlock importCssInputFor(const std::string& path, CssEncoding encoding, const LowerOptions& options);

}  // namespace cssfilter::cli
