// The lowering in front of the filter, for the commands: a CSS file's text
// as UTF-8 (UTF-16 converted, a narrow text read as the ANSI code page,
// Windows-1252, up to its first zero as the filter reads it), lowered
// (lower/sheet/style_sheet_lowering.h), and the lowered text handed to the
// filter as UTF-8: behind the UTF-8 byte-order mark when it has bytes above
// 0x7F, as `--encoding auto` hands such a text, else as it is.
//
// The file is read once and lowered where it was read, unless its text
// has to be converted to UTF-8 first.
#pragma once

#include <string>
#include <string_view>

#include "cli/commands/lower_options.h"
#include "cli/host/css_input.h"
#include "lower/sheet/style_sheet_lowering.h"

namespace cssfilter::cli {

// The UTF-8 text of a file's bytes that the filter reads as `reading`
// says: a view of `file` where it is UTF-8 already (behind its mark, or a
// narrow text of ASCII alone), else `converted`, into which it is converted.
std::string_view utf8TextOf(ConstBytes file, const InputReading& reading, std::string& converted);

// A UTF-8 text as the filter reads it: one copy, with room behind it for
// the import's zeros.
CssInput filterInputOfUtf8(std::string_view utf8);

// Whether the caller reads the list of what the lowering left out (check
// does); the lowered text is the same either way.
enum class DroppedPieces { Listed, Unlisted };

// The CSS file `path` (standard input for "" or "-") lowered.
lower::LoweringResult lowerCssFile(const std::string& path, CssEncoding encoding, const LowerOptions& options,
                                   DroppedPieces dropped);

struct LoweredCss {
    CssInput input;  // the lowered text as the filter takes it
    lower::LoweringResult lowering;  // what was left out and the rules written; its `css` is empty
};

// The same, with the lowered text as the filter takes it.
LoweredCss lowerCssFileForFilter(const std::string& path, CssEncoding encoding, const LowerOptions& options,
                                 DroppedPieces dropped);

// The CSS file `path` as the filter takes it: lowered when `options` ask
// for it, else exactly as readCssInput gives it.
CssInput readCssInputFor(const std::string& path, CssEncoding encoding, const LowerOptions& options);

// importCssInput on the file, lowered first when `options` ask for it.
ImportedBlock importCssInputFor(const std::string& path, CssEncoding encoding, const LowerOptions& options);

}  // namespace cssfilter::cli
