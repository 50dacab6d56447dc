#include "cli/preview/page.h"

#include <algorithm>
#include <utility>

#include "cli/preview/html_escape.h"
#include "cli/preview/specimen.h"
#include "cli/preview/words.h"

namespace cssfilter::cli {
namespace {

constexpr const char* kPageStyle = R"(
:root{--kept:#1a7f37;--changed:#9a6700;--dropped:#cf222e;--added:#0969da;--muted:#57606a;--line:#d0d7de}
*{box-sizing:border-box}
body{margin:0;font:15px/1.45 system-ui,"DejaVu Sans",sans-serif;color:#1f2328;background:#f6f8fa}
header,#summary,main{max-width:1240px;margin:0 auto;padding:0 24px}
header{padding-top:22px}
h1{font-size:24px;margin:0 0 4px}
h1 .source{font-family:ui-monospace,"DejaVu Sans Mono",monospace;font-weight:500}
.lead{color:var(--muted);margin:0 0 14px}
#summary h2{font-size:16px;margin:14px 0 6px}
.counts{display:flex;flex-wrap:wrap;gap:10px;list-style:none;padding:0;margin:0}
.counts li{background:#fff;border:1px solid var(--line);border-radius:6px;padding:6px 14px;min-width:96px}
.counts .number{display:block;font-size:22px;font-weight:600}
.counts li[data-count=kept] .number{color:var(--kept)}
.counts li[data-count=changed] .number{color:var(--changed)}
.counts li[data-count=dropped] .number{color:var(--dropped)}
.counts li[data-count=added] .number{color:var(--added)}
.convert{padding:8px 12px;border-radius:6px;margin:12px 0 0;background:#dafbe1}
.convert.failed{background:#ffebe9}
ul.plain{margin:4px 0;padding-left:20px}
ol.index{columns:3 300px;column-gap:28px;margin:6px 0 0;padding-left:28px;font-size:13px}
ol.index li{break-inside:avoid;padding:1px 0}
ol.index .kind,ol.index .tally{color:var(--muted);font-size:12px}
section.style{background:#fff;border:1px solid var(--line);border-radius:8px;margin:18px 0;padding:14px 18px}
section.style h2{font-size:18px;margin:0 0 10px;display:flex;flex-wrap:wrap;gap:8px;align-items:baseline}
.style-name,code,pre{font-family:ui-monospace,"DejaVu Sans Mono",monospace}
.badge{font-size:12px;font-weight:500;border-radius:10px;padding:1px 9px;background:#eaeef2;color:#424a53}
.badge.frame{background:#fff1c2}
.specimens{display:grid;grid-template-columns:1fr 1fr;gap:16px}
figure{margin:0;min-width:0}
figcaption{font-size:12px;text-transform:uppercase;letter-spacing:.04em;color:var(--muted);margin:0 0 4px}
iframe.specimen{display:block;width:100%;height:180px;border:1px solid var(--line);border-radius:4px;background:#fff}
section[data-kind=character] iframe.specimen,section[data-kind=character] .no-css{height:100px}
.no-css{display:flex;align-items:center;justify-content:center;height:180px;border:1px dashed var(--line);border-radius:4px;color:var(--muted);padding:12px;text-align:center}
pre.css{font-size:12px;line-height:1.4;background:#f6f8fa;border-radius:4px;padding:8px 10px;margin:6px 0 0;white-space:pre-wrap;overflow-wrap:anywhere;tab-size:4}
ul.differences{list-style:none;padding:0;margin:12px 0 0}
li.difference{border-left:3px solid var(--line);padding:2px 0 2px 10px;margin:6px 0}
li.difference[data-outcome=changed]{border-color:var(--changed)}
li.difference[data-outcome=dropped],li.difference[data-outcome=no-css]{border-color:var(--dropped)}
li.difference[data-outcome=added]{border-color:var(--added)}
.outcome{font-size:11px;font-weight:700;text-transform:uppercase;letter-spacing:.04em;margin-right:6px}
li[data-outcome=changed] .outcome{color:var(--changed)}
li[data-outcome=dropped] .outcome,li[data-outcome=no-css] .outcome{color:var(--dropped)}
li[data-outcome=added] .outcome{color:var(--added)}
li[data-outcome=overridden] .outcome{color:var(--muted)}
code{font-size:13px;background:#eff1f3;padding:0 4px;border-radius:3px}
.where{color:var(--muted);font-size:12px;margin-left:6px}
ul.notes{margin:2px 0 0;padding-left:18px;color:#424a53}
p.kept{margin:10px 0 0;color:var(--muted)}
p.kept code{color:var(--kept)}
)";

std::string text(std::string_view value) { return escapeHtmlText(value); }
std::string attribute(std::string_view value) { return escapeHtmlAttribute(value); }

std::string kindKey(std::uint16_t kind) {
    return kind == 1 ? "paragraph" : kind == 2 ? "character" : "neither";
}

std::string where(const SourcePosition& position) {
    return "line " + std::to_string(position.line) + ":" + std::to_string(position.column);
}

std::string countItem(const char* key, std::size_t number, const char* label) {
    return std::string("<li data-count=\"") + key + "\"><span class=\"number\">" + std::to_string(number) +
           "</span>" + label + "</li>";
}

std::string notesList(const std::vector<std::string>& notes) {
    if (notes.empty()) return {};
    std::string html = "<ul class=\"notes\">";
    for (const auto& note : notes) html += "<li class=\"note\">" + text(note) + "</li>";
    return html + "</ul>";
}

// The declarations as written, as one rule under the style's name.
std::string originalCss(const PreviewStyle& style) {
    std::string css = style.name + " {\n";
    for (const SourceDeclaration* declaration : style.original) css += "    " + declaration->text + ";\n";
    return css + "}";
}

std::vector<std::string> originalDeclarations(const PreviewStyle& style) {
    std::vector<std::string> declarations;
    for (const SourceDeclaration* declaration : style.original) declarations.push_back(declaration->text);
    return declarations;
}

std::vector<std::string> convertedDeclarations(const PreviewStyle& style) {
    std::vector<std::string> declarations;
    for (const auto& declaration : style.converted.declarations) declarations.push_back(declarationText(declaration));
    return declarations;
}

// What export added, one item per reason, the reasons in the order of
// their first declaration.
std::vector<std::pair<std::string, std::vector<std::string>>> addedByReason(
    const std::vector<AddedDeclaration>& added) {
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const AddedDeclaration& one : added) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == one.note; });
        if (group == groups.end()) group = groups.insert(groups.end(), {one.note, {}});
        group->second.push_back(declarationText(one.declaration));
    }
    return groups;
}

class PageWriter {
public:
    explicit PageWriter(const PreviewReport& report) : report_(report) {}

    std::string run() {
        html_ = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                "<title>cssfilter preview: " + text(report_.title) + "</title><style>" + kPageStyle +
                "</style></head>\n<body>\n";
        writeHeader();
        writeSummary();
        html_ += "<main>\n";
        for (const PreviewStyle& style : report_.styles) writeStyle(style);
        html_ += "</main>\n</body></html>\n";
        return std::move(html_);
    }

private:
    void writeHeader() {
        html_ += "<header><h1>cssfilter preview <span class=\"source\">" + text(report_.title) +
                 "</span></h1><p class=\"lead\">Every style of the sheet before and after its trip through the "
                 "host\u2019s styles: on the left the CSS as written, on the right what <code>cssfilter convert"
                 "</code> writes for it, each rendered on a sample of its own.</p></header>\n";
    }

    void writeSummary() {
        const PreviewCounts counts = report_.counts();
        html_ += "<section id=\"summary\"><ul class=\"counts\">";
        html_ += countItem("styles", counts.styles, "styles");
        html_ += countItem("kept", counts.kept, "kept");
        html_ += countItem("changed", counts.changed, "changed");
        html_ += countItem("dropped", counts.dropped, "dropped");
        html_ += countItem("overridden", counts.overridden, "overridden");
        html_ += countItem("added", counts.added, "added by export");
        html_ += countItem("without-css", counts.withoutCss, "styles without CSS");
        html_ += "</ul>\n";
        if (report_.convertFailure.empty()) {
            html_ += "<p class=\"convert\" data-convert=\"ok\">convert succeeds for the whole sheet.</p>\n";
        } else {
            html_ += "<p class=\"convert failed\" data-convert=\"failed\">" + text(report_.convertFailure) +
                     ". Each other style below shows what it becomes on its own.</p>\n";
        }
        writeFailures();
        writeSheetDrops();
        writeRemarks();
        writeIndex();
        html_ += "</section>\n";
    }

    void writeFailures() {
        std::string items;
        for (const PreviewStyle& style : report_.styles) {
            if (style.exportError == 0) continue;
            items += "<li data-style-name=\"" + attribute(style.name) + "\"><code>" + text(style.name) + "</code>: " +
                     text(style.trip.noCss) + "</li>";
        }
        if (items.empty()) return;
        html_ += "<h2>Styles that fail to export</h2><ul class=\"plain\" id=\"export-failures\">" + items + "</ul>\n";
    }

    void writeSheetDrops() {
        const auto& drops = report_.source->sheetDrops;
        if (drops.empty()) return;
        html_ += "<h2>Dropped outside any style</h2><ul class=\"plain\" id=\"sheet-drops\">";
        for (const ReaderDrop& drop : drops) {
            html_ += "<li class=\"sheet-drop\"><span class=\"where\">" + where(drop.position) + "</span> " +
                     text(drop.words) + "</li>";
        }
        html_ += "</ul>\n";
    }

    void writeRemarks() {
        if (report_.remarks.empty()) return;
        html_ += "<h2>Remarks</h2><ul class=\"plain\" id=\"remarks\">";
        for (const auto& remark : report_.remarks) html_ += "<li>" + text(remark) + "</li>";
        html_ += "</ul>\n";
    }

    // Every style at a glance, in columns: its name (a link to its
    // section), its kind and its tally.
    void writeIndex() {
        html_ += "<h2>Styles</h2><ol class=\"index\">";
        for (const PreviewStyle& style : report_.styles) {
            const StyleDifferences& d = style.differences;
            std::string tally = std::to_string(d.count(Outcome::Kept)) + " kept \u00B7 " +
                                std::to_string(d.count(Outcome::Changed)) + " changed \u00B7 " +
                                std::to_string(d.count(Outcome::Dropped)) + " dropped";
            if (style.exportError != 0) {
                tally = "error " + std::to_string(style.exportError);
            } else if (!style.hasRule) {
                tally += " \u00B7 no CSS";
            }
            html_ += "<li><a href=\"#style-" + std::to_string(style.record) + "\"><code>" + text(style.name) +
                     "</code></a> <span class=\"kind\">" + kindKey(style.trip.kind) + "</span> <span "
                     "class=\"tally\">" + tally + "</span></li>";
        }
        html_ += "</ol>\n";
    }

    void writeStyle(const PreviewStyle& style) {
        html_ += "<section class=\"style\" id=\"style-" + std::to_string(style.record) + "\" data-style-name=\"" +
                 attribute(style.name) + "\" data-kind=\"" + kindKey(style.trip.kind) + "\">\n<h2><span "
                 "class=\"style-name\">" + text(style.name) + "</span><span class=\"badge kind\">" +
                 text(kindText(style.trip.kind)) + "</span>";
        if (style.trip.hasFrame) html_ += "<span class=\"badge frame\">table-like: has a frame</span>";
        if (!style.trip.displayCode.empty()) {
            html_ += "<span class=\"badge display\">display " + text(style.trip.displayCode) + "</span>";
        }
        html_ += "</h2>\n";
        writeSpecimens(style);
        writeDifferences(style);
        html_ += "</section>\n";
    }

    void writeSpecimens(const PreviewStyle& style) {
        const SpecimenShape shape = style.trip.kind == 2 ? SpecimenShape::CharacterRun : SpecimenShape::Paragraph;
        html_ += "<div class=\"specimens\"><figure class=\"before\"><figcaption>As written</figcaption>";
        html_ += specimenFrame(specimenDocument(shape, originalDeclarations(style)), style.name + " as written");
        html_ += "<pre class=\"css\">" + text(originalCss(style)) + "</pre></figure>";
        html_ += "<figure class=\"after\"><figcaption>After the trip</figcaption>";
        if (style.hasRule) {
            html_ += specimenFrame(specimenDocument(shape, convertedDeclarations(style)),
                                   style.name + " after the trip");
            html_ += "<pre class=\"css\">" + text(style.exportedText) + "</pre>";
        } else {
            html_ += "<div class=\"no-css\">No CSS: " + text(style.trip.noCss) + "</div>";
        }
        html_ += "</figure></div>\n";
    }

    void writeDifferences(const PreviewStyle& style) {
        std::string items;
        if (!style.hasRule) {
            items += "<li class=\"difference\" data-outcome=\"no-css\"><span class=\"outcome\">no CSS</span>"
                     "<span class=\"note\">" + text(style.trip.noCss) + "</span></li>\n";
        }
        std::string kept;
        for (const DeclarationFate& fate : style.differences.declarations) {
            if (fate.outcome == Outcome::Kept) {
                kept += (kept.empty() ? "" : ", ") + ("<code>" + text(fate.source->text) + "</code>");
                continue;
            }
            items += std::string("<li class=\"difference\" data-outcome=\"") + outcomeName(fate.outcome) +
                     "\"><span class=\"outcome\">" + outcomeName(fate.outcome) + "</span><code class=\"declaration\">" +
                     text(fate.source->text) + "</code><span class=\"where\">" + where(fate.source->position) +
                     "</span>" + notesList(fate.notes) + "</li>\n";
        }
        for (const auto& [note, declarations] : addedByReason(style.differences.added)) {
            items += "<li class=\"difference\" data-outcome=\"added\"><span class=\"outcome\">added</span>";
            for (const auto& declaration : declarations) {
                items += "<code class=\"declaration\">" + text(declaration) + "</code> ";
            }
            items += notesList({note}) + "</li>\n";
        }
        if (!items.empty()) html_ += "<ul class=\"differences\">\n" + items + "</ul>\n";
        if (!kept.empty()) html_ += "<p class=\"kept\">Kept as written: " + kept + "</p>\n";
    }

    const PreviewReport& report_;
    std::string html_;
};

}  // namespace

std::string renderPreviewPage(const PreviewReport& report) { return PageWriter(report).run(); }

}  // namespace cssfilter::cli
