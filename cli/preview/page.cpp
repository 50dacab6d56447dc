/*
 * Builds the preview page as one growing string of HTML. The calls have a fixed order: source()
 * writes the head, the static sections and the opening of a JSON array, write() adds one array
 * element for a style, and end() closes the array and adds the notes, the summary and the script.
 * Input text goes in either escaped for HTML, where it stands in the markup, or as JSON inside
 * script elements. Notes and source rules are written once and named by index, since several
 * styles can share them.
 */
#include "cli/preview/page.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "cli/preview/html_escape.h"
#include "cli/preview/page_script.h"
#include "cli/preview/words.h"

namespace cssfilter::cli {
namespace {

using nlohmann::json;

// The page loads nothing: no image, font or style of a specimen's
// declarations, no script but its own.
constexpr const char* kContentPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'";

// What the page of a sheet comes to: its own parts, and a few bytes for
// every byte of the sheet (less than one for the large sheets of the
// corpus, less than three for bootstrap.css).
constexpr std::size_t kPageBytesAtLeast = 1 << 20;
constexpr std::size_t kPageBytesPerSourceByte = 3;

std::string text(std::string_view value) { return escapeHtmlText(value); }

// JSON for inside a <script> element: "<" never stands as itself, so no
// text in it can end the element; text that is not UTF-8 becomes U+FFFD,
// as on the rest of the page.
std::string scriptJson(const json& value) {
    // Compact and not forced to ASCII. Without the replace handler nlohmann would throw on a
    // string that is not UTF-8.
    const std::string dumped = value.dump(-1, ' ', false, json::error_handler_t::replace);
    std::string safe;
    safe.reserve(dumped.size());
    for (const char c : dumped) {
        if (c == '<') {
            // In JSON this character occurs only inside strings, where the escape means the same
            // character, so the data parses back unchanged.
            safe += "\\u003c";
        } else {
            safe += c;
        }
    }
    return safe;
}

std::string where(const SourcePosition& position) {
    return "line " + std::to_string(position.line) + ":" + std::to_string(position.column);
}

// What export writes for a rule of these declarations, in its layout.
std::string exportLayout(const ExportedRule& rule) {
    // Has to follow the layout readExportedCss splits, since write() compares the result with the
    // text export gave. P with color: red gives "P {\r\n\tcolor: red;\r\n}\r\n".
    std::string css = rule.selector + " {\r\n";
    for (const auto& declaration : rule.declarations) {
        css += '\t';
        css += declarationText(declaration);
        css += ";\r\n";
    }
    return css + "}\r\n";
}

json pairOf(const ExportedDeclaration& declaration) { return json::array({declaration.property, declaration.value}); }

}  // namespace

// maxStyles only words the notice in source(); write() does not stop at it, so the caller has to
// pass the same limit as for the walk.
PreviewPage::PreviewPage(std::string title, std::size_t maxStyles) : title_(std::move(title)), maxStyles_(maxStyles) {}

// Gives equal notes one index, counted from 0 in order of first use. notesJson_ grows in the same
// order, so the index is the note's place in the array that end() writes: notes A, B, A give 0, 1,
// 0 and two entries.
std::size_t PreviewPage::noteIndex(const std::string& note) {
    const auto [found, added] = notes_.try_emplace(note, notes_.size());
    if (added) {
        if (!notesJson_.empty()) notesJson_ += ',';
        notesJson_ += scriptJson(note);
    }
    return found->second;
}

void PreviewPage::source(const SourceSheet& sheet, std::size_t totalStyles) {
    // Borrowed: the sheet must live until the last write(), which looks up rules in it.
    sheet_ = &sheet;
    ruleWritten_.assign(sheet.rules.size(), false);
    const std::string title = text(title_);
    // Room for the page of a sheet of this size, so that it seldom moves
    // while it grows: room not written to costs no memory.
    html_.reserve(kPageBytesPerSourceByte * sheet.text().size() + kPageBytesAtLeast);
    html_ += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kContentPolicy) + "\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
            "<title>cssfilter preview: " + title + "</title><style>" + kPageStyle + "</style></head>\n<body>\n";
    html_ += "<header><h1>cssfilter preview <span class=\"source\">" + title +
             "</span></h1><p class=\"lead\">Every style of the sheet before and after its trip through the "
             "host\u2019s styles: on the left the CSS as written, on the right what <code>cssfilter convert"
             "</code> writes for it, each rendered on a sample of its own.</p></header>\n";
    html_ += "<noscript><p class=\"cut\">The styles are shown by the page\u2019s own script, which is off in this "
             "browser.</p></noscript>\n";
    html_ += "<section id=\"summary\"><h2>What the reader kept</h2><p id=\"reader-tally\">" +
             text(tallyLine(sheet.tally())) + " (as <code>cssfilter check</code> counts).</p>\n";
    // Only when the limit really cuts: a limit of 50 for 50 styles gives no notice.
    if (maxStyles_ != 0 && maxStyles_ < totalStyles) {
        html_ += "<p class=\"cut\" id=\"cut-short\">This page shows the first " + std::to_string(maxStyles_) +
                 " of the " + std::to_string(totalStyles) + " styles (--max-styles " + std::to_string(maxStyles_) +
                 "); the counts below are of those.</p>\n";
    }
    // The list of counts stays empty here, because the totals are known only in end(), where they
    // go out as JSON.
    html_ += "<h2>After the trip</h2><p class=\"what\">Each style\u2019s declarations as written and what export "
             "writes for the style: a declaration is kept when it comes back as written, changed when it comes "
             "back otherwise, dropped when nothing of it comes back, overridden when a later one of the same "
             "property replaces it; one that several styles share counts once for each.</p>"
             "<ul class=\"counts\" id=\"trip-counts\"></ul>\n<p class=\"convert\" id=\"convert\"></p>\n";
    if (!sheet.sheetDrops.empty()) {
        html_ += "<h2>Dropped outside any style</h2><details><summary>" +
                 std::to_string(sheet.sheetDrops.size()) + " pieces</summary><ul class=\"plain\" id=\"sheet-drops\">";
        for (const ReaderDrop& drop : sheet.sheetDrops) {
            html_ += "<li class=\"sheet-drop\"><span class=\"where\">" + where(drop.position) + "</span> " +
                     text(drop.words) + "</li>";
        }
        html_ += "</ul></details>\n";
    }
    html_ += "</section>\n<section id=\"find\"><h2>Styles</h2><label>Find a style by name: <input type=\"search\" "
             "id=\"find-style\" autocomplete=\"off\" placeholder=\"a part of its name\"></label>"
             "<ol class=\"index\" id=\"matches\"></ol><p class=\"more\" id=\"more-matches\"></p></section>\n"
             "<nav class=\"pager\" aria-label=\"pages of styles\"></nav>\n<main id=\"styles\"></main>\n"
             "<nav class=\"pager\" aria-label=\"pages of styles\"></nav>\n";
    html_ += kSpecimenTemplates;
    // The array stays open until end(), so nothing but styles may be appended in between.
    html_ += "\n<script type=\"application/json\" id=\"preview-styles\">[";
}

void PreviewPage::write(const PreviewStyle& style) {
    json data = {{"r", style.record}, {"n", style.name}, {"k", style.trip.kind}};
    if (style.trip.hasFrame) data["f"] = 1;
    if (!style.trip.displayCode.empty()) data["d"] = style.trip.displayCode;

    // The rules of the style, each written out the first time a style names it.
    json ruleIndexes = json::array();
    json newRules = json::array();
    if (const auto found = sheet_->rulesBySelector.find(style.name); found != sheet_->rulesBySelector.end()) {
        for (const std::size_t index : found->second) {
            // The index goes out each time, the declarations only once: if two styles share rule
            // 4, both have 4 in "o" but only the first has it in "R".
            ruleIndexes.push_back(index);
            if (ruleWritten_[index]) continue;
            ruleWritten_[index] = true;
            json declarations = json::array();
            for (const SourceDeclaration& declaration : sheet_->declarationsOfRule(index)) {
                declarations.push_back({declaration.text, declaration.position.line, declaration.position.column});
            }
            newRules.push_back({index, std::move(declarations)});
        }
    }
    if (!ruleIndexes.empty()) data["o"] = std::move(ruleIndexes);
    if (!newRules.empty()) data["R"] = std::move(newRules);

    json fates = json::array();
    for (const DeclarationFate& fate : style.differences.declarations) {
        // An entry is the outcome's number followed by its note indexes, as in [1,4,7]. The number
        // is the enum's own value, so reordering Outcome changes the page's data.
        json one = json::array({static_cast<int>(fate.outcome)});
        for (const std::string& note : fate.notes) one.push_back(noteIndex(note));
        fates.push_back(std::move(one));
    }
    if (!fates.empty()) data["v"] = std::move(fates);

    if (style.hasRule) {
        json declarations = json::array();
        for (const auto& declaration : style.converted.declarations) declarations.push_back(pairOf(declaration));
        data["x"] = {{"s", style.converted.selector}, {"d", std::move(declarations)}};
        // Sent only if the selector and declarations do not give the text back exactly, as when
        // export wrote a second rule.
        if (exportLayout(style.converted) != style.exportedText) data["t"] = style.exportedText;
    } else {
        // The builder gives a reason whenever there is no rule, a failed export included.
        data["c"] = noteIndex(style.trip.noCss);
    }
    if (style.exportError != 0) {
        data["e"] = style.exportError;
        failures_.push_back({style.record, style.name, style.trip.noCss});
    }

    // What export added, one entry per reason, in the order of their first declaration.
    json added = json::array();
    std::vector<std::string> reasons;
    for (const AddedDeclaration& one : style.differences.added) {
        // An entry has the form [note, pair, pair, ...]. `reasons` and `added` grow together, so a
        // position in one is valid in the other: reasons A, B, A give an entry for A with two
        // pairs and one for B with one.
        const auto at = std::find(reasons.begin(), reasons.end(), one.note);
        if (at == reasons.end()) {
            reasons.push_back(one.note);
            added.push_back({noteIndex(one.note), pairOf(one.declaration)});
        } else {
            added[static_cast<std::size_t>(at - reasons.begin())].push_back(pairOf(one.declaration));
        }
    }
    if (!added.empty()) data["a"] = std::move(added);

    // The comma goes before each style but the first, since JSON allows none after the last
    // element.
    if (!firstStyle_) html_ += ",\n";
    firstStyle_ = false;
    html_ += scriptJson(data);
}

void PreviewPage::end(const PreviewEnd& end) {
    const PreviewCounts& c = end.counts;
    // Rows of key, number and label, in an array so that their order is kept; nlohmann's plain
    // json objects sort by key.
    const json counts = json::array({
        {"styles", c.styles, "styles"},
        {"kept", c.kept, "kept"},
        {"changed", c.changed, "changed"},
        {"dropped", c.dropped, "dropped"},
        {"overridden", c.overridden, "overridden"},
        {"added", c.added, "added by export"},
        {"without-css", c.withoutCss, "styles without CSS"},
    });
    const json summary = {{"counts", counts},
                          {"convert", end.convertFailure},
                          {"failures", failures_},
                          {"remarks", end.remarks},
                          {"kinds", {kindText(0), kindText(1), kindText(2)}}};
    // Can be written only after the last style, since write() still adds notes. Each note was
    // escaped when it was added, so the text goes in as it is.
    html_ += "]</script>\n<script type=\"application/json\" id=\"preview-notes\">[" + notesJson_ + "]</script>\n";
    notesJson_.clear();
    // From here noteIndex would count from 0 again, so no style may follow.
    notes_.clear();
    html_ += "<script type=\"application/json\" id=\"preview-summary\">" + scriptJson(summary) + "</script>\n";
    // An inline script runs as soon as it is parsed, so it stands after the data elements. The
    // JSON string also serves as a JavaScript string literal.
    html_ += "<script>const SPECIMEN_STYLE = " + scriptJson(kSpecimenStyle) + ";" + kPageScript + "</script>\n";
    html_ += "</body></html>\n";
}

std::string renderPreviewPage(const PreviewReport& report) {
    // Replays a finished report in the order of a walk. The 0 leaves out the cut-short notice.
    PreviewPage page(report.title, 0);
    page.source(*report.source, report.end.totalStyles);
    for (const PreviewStyle& style : report.styles) page.write(style);
    page.end(report.end);
    return page.page();
}

}  // namespace cssfilter::cli
