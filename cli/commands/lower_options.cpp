/*
 * Handles the lowering options in two stages that share one length parser. During the parse, the
 * check functions refuse bad text but leave accepted text as typed. Later loweringOptionsOf
 * converts that text to a medium and to points, so it must run after the parse.
 */
#include "cli/commands/lower_options.h"

#include <charconv>

#include "base/ascii.h"
#include "cli/commands/command_options.h"

namespace cssfilter::cli {
namespace {

std::string checkMedium(const std::string& text) {
    std::string medium = lowerCopy(text);
    return medium == "print" || medium == "screen" ? "" : "the medium is print or screen, not \"" + text + "\"";
}

std::string checkLength(const std::string& text) {
    return lengthInPoints(text) ? "" : "\"" + text + "\" is not a length: a number with px, pt, pc, in, cm or mm";
}

}  // namespace

// Accepts digits and dots followed directly by a unit: "96px" and "2.54cm" both give 72. A sign, a
// blank, an exponent or a missing unit is refused.
std::optional<double> lengthInPoints(std::string_view text) {
    std::size_t unitAt = 0;
    while (unitAt < text.size() && (isDigit(text[unitAt]) || text[unitAt] == '.')) ++unitAt;
    if (unitAt == 0) return std::nullopt;
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + unitAt, number);
    // Comparing `end` refuses "1.2.3pt", where the number stops at the second dot. Zero is
    // refused, and the limit of 1e6 applies before the unit is converted.
    if (error != std::errc() || end != text.data() + unitAt || !(number > 0) || number > 1e6) return std::nullopt;
    std::string unit = lowerCopy(text.substr(unitAt));
    if (unit == "px") return number * 0.75;
    if (unit == "pt") return number;
    if (unit == "pc") return number * 12;
    if (unit == "in") return number * 72;
    if (unit == "cm") return number * 72 / 2.54;
    if (unit == "mm") return number * 72 / 25.4;
    return std::nullopt;
}

void addLowerOptions(CLI::App& command, LowerOptions& options, bool withFlag) {
    if (withFlag) {
        addFlag(command, "--lower", options.enabled,
                "lower the style sheet first (modern CSS to the CSS the filter reads, as `cssfilter lower` does)");
    }
    addCheckedOption(command, "--media", options.medium, "print|screen", checkMedium,
                     "the medium the lowering keeps the @media rules of");
    addCheckedOption(command, "--page-width", options.pageWidth, "LENGTH", checkLength,
                     "the page's width for width queries and viewport units (px, pt, pc, in, cm, mm)");
    addCheckedOption(command, "--root-font-size", options.rootFontSize, "LENGTH", checkLength,
                     "what rem stands for unless the sheet sets an html or :root font-size");
    // Comes last because it looks the options up by name. Without --lower to depend on, they can
    // be given freely.
    if (withFlag) requireFlag(command, "--lower", {"--media", "--page-width", "--root-font-size"});
}

lower::LoweringOptions loweringOptionsOf(const LowerOptions& options) {
    lower::LoweringOptions lowering;
    // Lowered again because checkMedium accepts "SCREEN" without changing the stored text.
    lowering.medium = lowerCopy(options.medium) == "screen" ? lower::Medium::Screen : lower::Medium::Print;
    // Text that is no length leaves the default of LoweringOptions in place.
    lowering.pageWidthPt = lengthInPoints(options.pageWidth).value_or(lowering.pageWidthPt);
    lowering.rootFontSizePt = lengthInPoints(options.rootFontSize).value_or(lowering.rootFontSizePt);
    return lowering;
}

}  // namespace cssfilter::cli
