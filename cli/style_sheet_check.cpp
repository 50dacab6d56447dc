/*
 * Checks one style sheet: the input is decoded, parsed with a collector for the drops, and turned
 * into a text report with one line per drop and a closing summary. What was kept is counted from
 * the parsed Stylesheet, what was dropped from the collector, and both meet in Counts. Failures
 * come back as an error number and a reason in the result.
 */
#include "cli/style_sheet_check.h"

#include <set>
#include <string_view>

#include "cli/css_text.h"
#include "cli/drop_report.h"
#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"

namespace cssfilter::cli {
namespace {

constexpr unsigned kBadInput = 1;
constexpr unsigned kGeneralFailure = 9;

// Filled in two stages: countKept sets the first three, and report adds up the dropped ones.
struct Counts {
    std::size_t rules = 0;
    std::size_t styles = 0;
    std::size_t declarations = 0;
    std::size_t droppedRules = 0;
    std::size_t droppedDeclarations = 0;
    std::size_t unusedWords = 0;
};

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

Counts countKept(const Stylesheet& sheet) {
    Counts counts;
    // Selector texts are gathered in a set, so rules ".a, .b" and ".a" make two rules but two
    // styles, not three. The views point into the sheet, which has to outlive the set.
    std::set<std::string_view> names;
    for (const auto& rule : sheet.rules()) {
        ++counts.rules;
        counts.declarations += rule->declarations().size();
        for (const auto& selector : rule->selectors()) names.insert(selector->text());
    }
    counts.styles = names.size();
    return counts;
}

std::string summaryLine(const std::string& label, const Counts& c) {
    std::string line = label + ": " + plural(c.rules, "rule", "rules") + ", " + plural(c.styles, "style", "styles") +
                       ", " + plural(c.declarations, "declaration", "declarations") + " kept; " +
                       plural(c.droppedRules, "rule", "rules") + ", " +
                       plural(c.droppedDeclarations, "declaration", "declarations");
    if (c.unusedWords != 0) line += ", " + plural(c.unusedWords, "shorthand word", "shorthand words");
    return line + " dropped\n";
}

// Counts while it writes, so the summary can be built only after the loop.
std::string report(const std::string& label, const std::string& text, const DropCollector& collector,
                   Counts& counts) {
    std::string out;
    // Must be built from the text that was parsed, because the drop offsets refer to it.
    const LineIndex lines(text);
    for (const Drop& drop : collector.inSourceOrder()) {
        switch (categoryOf(drop.reason)) {
            case DropCategory::Rule: ++counts.droppedRules; break;
            case DropCategory::Declaration: ++counts.droppedDeclarations; break;
            case DropCategory::ShorthandWord: ++counts.unusedWords; break;
        }
        const LineIndex::Position where = lines.at(drop.offset);
        out += label + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": " +
               reasonName(drop.reason) + ": " + dropDetail(drop) + "\n";
    }
    return out + summaryLine(label, counts);
}

}  // namespace

StyleSheetCheck checkStyleSheet(const std::string& label, const Bytes& input) {
    StyleSheetCheck result;
    const auto text = cssTextOf(input);
    if (!text) {
        result.importError = kBadInput;
        result.why = "the text is empty or cannot be read in the ANSI code page";
        return result;
    }
    Stylesheet sheet;
    DropCollector collector;
    if (parseStyleSheet(std::string_view(text->narrow), sheet, &collector) != 0) {
        result.importError = kGeneralFailure;
        result.why = "the text is empty or begins with an HTML document";
        return result;
    }
    Counts counts = countKept(sheet);
    result.report = report(label, text->narrow, collector, counts);
    result.rules = counts.rules;
    // The report is already stored at this point, so a sheet that loses all its rules still shows
    // what was dropped.
    if (counts.rules == 0) {
        result.importError = kGeneralFailure;
        result.why = "no style rule is left";
    }
    return result;
}

}  // namespace cssfilter::cli
