// The options of the lowering (lower/): `--media print|screen`,
// `--page-width LENGTH`, `--root-font-size LENGTH`, for `cssfilter lower`,
// and with `--lower`, which asks for the lowering first, for import,
// convert, check and preview. A LENGTH is a number with px, pt, pc, in, cm
// or mm; anything else is a usage error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lower/lowering_options.h"

namespace CLI {
class App;
}

namespace cssfilter::cli {

struct LowerOptions {
    bool enabled = false;
    std::string medium = "print";
    std::string pageWidth = "6.5in";
    std::string rootFontSize = "16px";
};

// The three options; with `withFlag`, --lower too, without which they may
// not be given.
void addLowerOptions(CLI::App& command, LowerOptions& options, bool withFlag);

lower::LoweringOptions loweringOptionsOf(const LowerOptions& options);

// "12px", "6.5in", "2.54cm" in points; none for anything else (a unit in
// any letter case, no exponent, no sign other than none).
std::optional<double> lengthInPoints(std::string_view text);

}  // namespace cssfilter::cli
