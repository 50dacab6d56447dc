/*
 * Reads the input as text, parses it with a collector attached, and gathers findings that each
 * hold an offset into the parsed text. Drops come from the collector, refused names from a real
 * import of the same input, and a cut from the text itself; report() then sorts them and turns
 * offsets into lines and columns. Unreadable text and an incomplete parse return early with an
 * error and no report.
 */
#include "cli/check/style_sheet_check.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/check/drop_report.h"
#include "cli/host/command_failure.h"
#include "cli/host/css_input.h"
#include "cli/host/css_text.h"
#include "cli/host/filter_calls.h"
#include "cli/host/general_failure.h"
#include "cli/host/input_encoding.h"
#include "cli/host/line_index.h"
#include "cli/host/output_encoding.h"
#include "cli/host/plain_text.h"
#include "cli/host/refused_styles.h"
#include "cli/preview/drop_words.h"
#include "cli/preview/reader_tally.h"
#include "cli/preview/source_sheet.h"
#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"
#include "tools/hostblock/container_wrapper.h"
#include "tools/hostblock/decode_error.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::cli {
namespace {

constexpr unsigned kBadInput = 1;
constexpr unsigned kGeneralFailure = 9;

// One line of the report before its "IN:LINE:COLUMN: " is put in front.
struct Finding {
    std::size_t offset;  // in the parsed text
    std::string text;
};

// The rules and styles the reader kept, beside what the collector counted.
ReaderTally tallyOf(const Stylesheet& sheet, const DropCollector& collector) {
    ReaderTally tally = collector.tally();
    // A set, so that a selector text shared by several rules counts as one style: "p" in two rules
    // gives 2 rules and 1 style, and "h1, h2" in one rule gives 1 rule and 2 styles.
    std::set<std::string_view> names;
    for (const auto& rule : sheet.rules()) {
        ++tally.rules;
        for (const auto& selector : rule->selectors()) names.insert(selector->text());
    }
    tally.styles = names.size();
    return tally;
}

void addDrops(const DropCollector& collector, CssEncoding encoding, std::vector<Finding>& out) {
    for (const Drop& drop : collector.inSourceOrder()) {
        // The pieces are the filter's ANSI text.
        const std::string words = dropWords(drop.reason, drop.text, drop.property);
        out.push_back({drop.offset, encoding == CssEncoding::Ansi ? words : utf8OfAnsi(words)});
    }
}

// The styles the import makes of the text whose names export refuses; none
// when the import fails (the check reports that failure itself).
std::vector<RefusedStyle> refusedStylesOf(ConstBytes input) {
    try {
        const Bytes block = importCss(Bytes(input.begin(), input.end()));
        return refusedStyles(hostblock::wrapImporterBlock(block));
    } catch (const CommandFailure&) {
        return {};
    } catch (const hostblock::DecodeError&) {
        return {};
    }
}

// Each refused name where its first rule begins.
void addRefusedNames(ConstBytes input, const std::string& text, std::vector<Finding>& out) {
    const std::vector<RefusedStyle> refused = refusedStylesOf(input);
    // Leaves before the source sheet is built, which only serves to place refused names.
    if (refused.empty()) return;
    const SourceSheet source(text);
    for (const RefusedStyle& style : refused) {
        const auto rules = source.rulesBySelector.find(style.name);
        // A name that no source rule carries is reported at offset 0, the start of the text,
        // rather than lost.
        const std::size_t offset = rules != source.rulesBySelector.end() && !rules->second.empty()
                                       ? source.rules[rules->second.front()].position.offset
                                       : 0;
        out.push_back({offset, "style name refused by export: " + hostblock::quoted(style.name) + ": it " +
                                   refusalReason(style) +
                                   ", which cannot stand in a selector (convert fails with error 11 unless "
                                   "--skip-refused)"});
    }
}

void addCutShort(const CssText& text, ConstBytes input, std::vector<Finding>& out) {
    const auto cut = cutShortOf(text);
    if (!cut) return;
    // The offset is the end of the parsed text, so this finding sorts behind those at earlier
    // offsets.
    out.push_back({text.narrow.size(), std::string("text cut short: a ") + cut->terminator +
                                           " ends the text here, and " + unreadText(*cut, input)});
}

std::string report(const std::string& label, const std::string& text, std::vector<Finding> findings,
                   const ReaderTally& tally) {
    // Drops come first among findings at one offset, as they were added.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
    std::string out;
    // Has to index the very text the offsets were taken from, or the lines and columns would be
    // wrong.
    const LineIndex lines(text);
    for (const Finding& finding : findings) {
        const LineIndex::Position where = lines.at(finding.offset);
        out += label + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": " + finding.text +
               "\n";
    }
    return out + label + ": " + tallyLine(tally) + "\n";
}

}  // namespace

StyleSheetCheck checkStyleSheet(const std::string& label, ConstBytes input, CssEncoding encoding) {
    StyleSheetCheck result;
    const std::variant<CssText, UnreadableText> read = cssTextOf(input);
    if (const auto* unreadable = std::get_if<UnreadableText>(&read)) {
        // Nothing has been parsed yet, so the report stays empty and rules stays 0; the caller
        // learns of the failure from importError and why alone.
        result.importError = kBadInput;
        result.why = *unreadable == UnreadableText::Empty ? "the text is empty or cannot be read in the ANSI code page"
                                                          : unreadableTextMeaning(*unreadable);
        if (*unreadable == UnreadableText::StartsWithZero && looksLikeUtf16WithoutMark(input)) {
            result.why += " (the text looks like UTF-16 without a byte-order mark, which --encoding auto reads)";
        }
        return result;
    }
    const CssText& text = std::get<CssText>(read);
    Stylesheet sheet;
    DropCollector collector;
    // The collector may hold drops by now, but a scan that did not complete returns without
    // reporting them.
    if (parseStyleSheet(std::string_view(text.narrow), sheet, &collector) != ScanOutcome::Complete) {
        result.importError = kGeneralFailure;
        result.why = generalFailureMeaning(generalFailureOf(text, false));
        return result;
    }
    const ReaderTally tally = tallyOf(sheet, collector);
    std::vector<Finding> findings;
    addDrops(collector, encoding, findings);
    // Refused names cost a whole import of the input. With no rule kept the check ends in
    // NoStyleRule below, so that import is skipped.
    if (tally.rules != 0) addRefusedNames(input, text.narrow, findings);
    // The order of these calls decides ties: the sort is stable, so a drop and a refused name at
    // offset 40 appear in that order, and a cut comes last among findings at the end of the text.
    addCutShort(text, input, findings);
    result.report = report(label, text.narrow, std::move(findings), tally);
    result.rules = tally.rules;
    // Unlike the two failures above, this one keeps its report, so the drops that left the sheet
    // without a rule can still be read beside the error.
    if (tally.rules == 0) {
        result.importError = kGeneralFailure;
        result.why = generalFailureMeaning(GeneralFailure::NoStyleRule);
    }
    return result;
}

}  // namespace cssfilter::cli
