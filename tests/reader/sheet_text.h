// Renders what the reader made of a style sheet as one compact text, so that
// a test states its expectation in a line:
//   h1(1),h2.note(3) { 32=red; 59=10px }
// Each rule is its selectors (text and kind) and its declarations (property
// id and stored value); rules are separated by line breaks.
#pragma once

#include <string>
#include <string_view>

#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"
#include "support/printable.h"

namespace cssfilter::reader_test {

inline std::string renderRule(const Rule& rule) {
    std::string out;
    for (const auto& selector : rule.selectors()) {
        if (!out.empty()) out += ',';
        out += std::string(selector->text()) + "(" + std::to_string(selector->kind()) + ")";
    }
    if (!out.empty()) out += ' ';
    out += "{ ";
    bool first = true;
    for (const auto& declaration : rule.declarations()) {
        if (!first) out += "; ";
        out += std::to_string(declaration->property) + "=" + std::string(declaration->value);
        first = false;
    }
    out += first ? "}" : " }";
    return out;
}

inline std::string renderSheet(const Stylesheet& sheet) {
    std::string out;
    for (const auto& rule : sheet.rules()) {
        if (!out.empty()) out += '\n';
        out += renderRule(*rule);
    }
    return out;
}

// Parses `css` into a fresh sheet and renders it; a text that is no style
// sheet renders as "not a style sheet".
inline std::string readCss(std::string_view css, ReaderObserver* observer = nullptr) {
    Stylesheet sheet;
    if (parseStyleSheet(css, sheet, observer) != ScanOutcome::Complete) return "not a style sheet";
    return renderSheet(sheet);
}

using cssfilter_test::printable;

}  // namespace cssfilter::reader_test
