/*
 * Builds the HTML of one specimen in two steps. First a complete small document is put together
 * from a fixed head and a sample text whose styled element carries the declarations in its style
 * attribute. Then that document is packed as text into the srcdoc attribute of an iframe. Both
 * steps work on strings alone and keep no state.
 */
#include "cli/preview/specimen.h"

#include "cli/preview/html_escape.h"

namespace cssfilter::cli {
namespace {

// The same neutral ground for every specimen: the look of the styled
// element comes from its declarations alone. The grey paragraphs around it
// show its margins and indents.
constexpr const char* kSpecimenHead =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
    "html{background:#fff;color:#000}"
    "body{margin:10px 12px;font:16px/1.35 serif}"
    "p{margin:0}"
    ".context{color:#8a8a8a;font:13px/1.3 sans-serif}"
    "</style></head><body>";

constexpr const char* kParagraphSample =
    "The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor jugs. "
    "How vexingly quick daft zebras jump, while the five boxing wizards jump quickly.";

// The separator follows each declaration and the last blank is cut, so "color: red" and "margin:
// 0" give "color: red; margin: 0;". An empty list gives an empty style attribute.
std::string styleAttribute(const std::vector<std::string>& declarations) {
    std::string css;
    for (const auto& declaration : declarations) css += declaration + "; ";
    if (!css.empty()) css.resize(css.size() - 1);
    return " style=\"" + escapeHtmlAttribute(css) + "\"";
}

}  // namespace

std::string specimenDocument(SpecimenShape shape, const std::vector<std::string>& declarations) {
    std::string document = kSpecimenHead;
    if (shape == SpecimenShape::Paragraph) {
        document += "<p class=\"context\">The paragraph before.</p>";
        document += "<p" + styleAttribute(declarations) + ">" + kParagraphSample + "</p>";
        document += "<p class=\"context\">The paragraph after.</p>";
    } else {
        document += "<p>A sentence in which <span" + styleAttribute(declarations) +
                    ">a few words carry the style</span>, while the words around them keep the look of "
                    "their paragraph.</p>";
    }
    return document + "</body></html>";
}

// Declarations are escaped twice by now, once in styleAttribute and once here with the whole
// document, because the browser undoes one layer for srcdoc and the other when it parses the inner
// document.
std::string specimenFrame(const std::string& document, const std::string& title) {
    return "<iframe class=\"specimen\" sandbox=\"\" title=\"" + escapeHtmlAttribute(title) + "\" srcdoc=\"" +
           escapeHtmlAttribute(document) + "\"></iframe>";
}

}  // namespace cssfilter::cli
