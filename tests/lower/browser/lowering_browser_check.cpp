// The lowering against a real browser: for a sample of corpus sheets, the
// original sheet and the sheet lowered for the screen at the width of
// Chromium's window (as `cssfilter lower --media screen --page-width W`) are
// loaded into two pages holding the same elements, one for each simple
// selector of the lowered sheet (an element, a class, an element with a
// class), and the styles Chromium computes for the properties the filter
// reads must be the same in both.
//
// What differs by design is left out by name below, each with its reason;
// everything else must match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "lower/sheet/style_sheet_lowering.h"
#include "support/corpus_files.h"
#include "tests/preview/chromium.h"

namespace cssfilter::lower_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using preview_test::HeadlessChromium;

const fs::path kOutputDir = CSSFILTER_BROWSER_OUTPUT_DIR;

// The longhands of the properties the filter reads, as the browser computes them.
const std::vector<std::string> kProperties = {
    "color", "background-color", "font-size", "font-style", "font-weight", "font-variant-caps",
    "text-align", "text-indent", "text-transform", "text-decoration-line", "line-height", "letter-spacing",
    "word-spacing", "vertical-align", "white-space", "margin-top", "margin-right", "margin-bottom", "margin-left",
    "padding-top", "padding-right", "padding-bottom", "padding-left", "border-top-width", "border-right-width",
    "border-bottom-width", "border-left-width", "border-top-style", "border-right-style", "border-bottom-style",
    "border-left-style", "border-top-color", "border-right-color", "border-bottom-color", "border-left-color",
    "width", "height", "min-width", "max-width", "min-height", "max-height", "float", "clear", "visibility",
    "list-style-type", "list-style-position", "opacity", "page-break-before", "page-break-after",
};


std::size_t fontSizeIndex() {
    return static_cast<std::size_t>(std::find(kProperties.begin(), kProperties.end(), "font-size") - kProperties.begin());
}

// "63.75px" and "63.7344px", "8.33333%" and "8.3333%": the lowering writes
// numbers to four decimals.
bool sameNumbers(const std::string& a, const std::string& b) {
    static const std::regex kNumber(R"(-?[0-9]*\.?[0-9]+)");
    std::sregex_iterator x(a.begin(), a.end(), kNumber), y(b.begin(), b.end(), kNumber), end;
    if (std::regex_replace(a, kNumber, "#") != std::regex_replace(b, kNumber, "#")) return false;
    for (; x != end && y != end; ++x, ++y) {
        double u = std::stod(x->str()), v = std::stod(y->str());
        // Colour channels: the lowering rounds hsl() its own way, within one.
        const double slack = a.rfind("rgb", 0) == 0 ? 1.0 : 0.02 + 1e-3 * std::fabs(u);
        if (std::fabs(u - v) > slack) return false;
    }
    return x == end && y == end;
}

// Differences that are no differences on the page:
// - numbers within the four decimals the lowering writes, colour channels
//   within one (hsl() rounded);
// - start and end are left and right for left-to-right text, which is what
//   the lowering writes for them;
// - a line-height that a unitless number gave: the filter reads no plain
//   number, so the lowering writes it in ems, which inherit as a length,
//   not as a factor; an element whose font size differs from its parent's
//   then gets the parent's line height.
bool sameByDesign(const std::string& property, const std::string& a, const std::string& b,
                  const std::string& fontSize, const std::string& parentFontSize) {
    if (a == b || sameNumbers(a, b)) return true;
    if (property == "text-align") {
        auto physical = [](const std::string& v) { return v == "start" ? "left" : v == "end" ? "right" : v; };
        return physical(a) == physical(b);
    }
    return property == "line-height" && fontSize != parentFontSize;
}

// The differences of one sheet that the lowering makes on purpose, each by
// selector and property, with the reason.
struct Excuse {
    const char* sheet;
    const char* selector;
    const char* property;  // every property when empty
    const char* reason;
};

constexpr const char* kViewportHeight =
    "vh: the lowering's page is 9/6.5 times as high as it is wide, Chromium's window is not";
constexpr const char* kCurrentColor =
    "currentcolor in a rule without a color: the filter reads no currentcolor, and which colour an element "
    "inherits is not the rule's to know";
constexpr const char* kEmsAndPixels =
    "calc() of ems and pixels in a rule without an absolute font-size: the filter reads lengths of one unit, so "
    "the declaration is left out and an earlier value stands";
constexpr const char* kInvalidAtComputedTime =
    "a var() that names what the element does not inherit (declared on another class): Chromium resets the "
    "property (invalid at computed-value time), the lowering leaves the declaration out and an earlier value stands";

const Excuse kExcuses[] = {
    {"bootstrap/dist/css/bootstrap.css", ".navbar-nav-scroll", "max-height", kViewportHeight},
    {"bootstrap/dist/css/bootstrap.css", ".modal-backdrop", "height", kViewportHeight},
    {"bootstrap/dist/css/bootstrap.css", ".offcanvas-backdrop", "height", kViewportHeight},
    {"bootstrap/dist/css/bootstrap.css", ".vh-100", "height", kViewportHeight},
    {"bootstrap/dist/css/bootstrap.css", ".min-vh-100", "min-height", kViewportHeight},
    {"bootstrap/dist/css/bootstrap.css", ".spinner-grow", "background-color", kCurrentColor},
    {"bootstrap/dist/css/bootstrap.css", ".placeholder", "background-color", kCurrentColor},
    {"bootstrap/dist/css/bootstrap.css", ".vr", "background-color", kCurrentColor},
    {"bootstrap/dist/css/bootstrap.css", ".spinner-border", "", kCurrentColor},  // border: … currentcolor
    {"bootstrap/dist/css/bootstrap.css", ".form-control-color", "height", kEmsAndPixels},
    // bulma's controls: padding calc(0.5em - 1px) and the like; their borders
    // and colours from custom properties declared on a parent's class.
    {"bulma/css/bulma.css", ".button", "", kEmsAndPixels},
    {"bulma/css/bulma.css", ".textarea", "", kEmsAndPixels},
    {"bulma/css/bulma.css", ".file-cta", "", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".file-name", "", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".pagination-ellipsis", "", kEmsAndPixels},
    {"bulma/css/bulma.css", ".pagination-link", "", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".pagination-next", "", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".pagination-previous", "", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".navbar-burger", "", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", "a.dropdown-item", "", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", "button.dropdown-item", "", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", "button", "background-color", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".modal-close", "", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".modal-card", "width", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".modal-content", "width", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".navbar-tabs", "max-width", kInvalidAtComputedTime},
    {"bulma/css/bulma.css", ".panel", "margin-bottom", kInvalidAtComputedTime},
};

bool excused(const std::string& sheet, const std::string& selector, const std::string& property) {
    for (const Excuse& e : kExcuses) {
        if (sheet == e.sheet && selector == e.selector && (*e.property == '\0' || property == e.property)) return true;
    }
    return false;
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The sheet as `cssfilter lower --media screen --page-width WIDTHpx` lowers it.
std::string loweredForTheWindow(const std::string& css, int widthPx) {
    lower::LoweringOptions options;
    options.medium = lower::Medium::Screen;
    options.pageWidthPt = widthPx * 0.75;
    return lower::lowerStyleSheet(css, options).css;
}

struct Element {
    std::string tag;
    std::string className;
    std::string selector;
};

// The simple selectors of the lowered sheet, each once, in order.
std::vector<Element> simpleSelectorsOf(const std::string& lowered) {
    static const std::regex kSimple(R"(^([a-z][a-z0-9]*)?(\.[A-Za-z_][A-Za-z0-9_-]*)?$)");
    static const std::set<std::string> kNotInABody = {"html", "body", "head", "title", "meta", "link",
                                                      "script", "style", "template", "base"};
    std::vector<Element> elements;
    std::set<std::string> seen;
    std::size_t at = 0;
    while ((at = lowered.find(" {\n", at)) != std::string::npos) {
        std::size_t start = lowered.rfind("}\n", at);
        start = start == std::string::npos ? 0 : start + 2;
        std::string header = lowered.substr(start, at - start);
        at += 3;
        std::size_t from = 0;
        while (from <= header.size()) {
            std::size_t comma = header.find(',', from);
            std::string selector = header.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            selector.erase(0, selector.find_first_not_of(" \n\t"));
            selector.erase(selector.find_last_not_of(" \n\t") + 1);
            std::smatch match;
            if (!selector.empty() && std::regex_match(selector, match, kSimple) && seen.insert(selector).second) {
                std::string tag = match[1].matched ? match[1].str() : "div";
                if (kNotInABody.count(tag) == 0)
                    elements.push_back({tag, match[2].matched ? match[2].str().substr(1) : "", selector});
            }
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return elements;
}

// A page with the sheet and the elements; its script computes their styles
// and leaves them as JSON in the page, which the DOM dump carries out.
std::string pageOf(const std::string& css, const std::vector<Element>& elements) {
    json list = json::array();
    for (const Element& e : elements) list.push_back({e.tag, e.className});
    std::string data = json({{"elements", list}, {"properties", kProperties}}).dump();
    std::string escapedCss = css;
    for (std::size_t i = 0; (i = escapedCss.find("</", i)) != std::string::npos; i += 3) escapedCss.replace(i, 2, "<\\/");
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>\n" + escapedCss +
           "\n</style></head><body><div id=\"root\"></div><script>\n"
           "const data = " + data + ";\n"
           "const root = document.getElementById('root');\n"
           // Not rendered, the elements report computed values, not the
           // used values of a layout that display, flex and box-sizing
           // (which the filter does not read) decide.
           "root.style.display = 'none';\n"
           "const made = data.elements.map(([tag, cls]) => {\n"
           "  const e = document.createElement(tag); if (cls) e.className = cls; root.appendChild(e); return e; });\n"
           "const values = made.map(e => { const s = getComputedStyle(e);\n"
           "  return data.properties.map(p => s.getPropertyValue(p)); });\n"
           "const out = document.createElement('pre'); out.id = 'result';\n"
           "out.textContent = JSON.stringify({width: window.innerWidth,\n"
           "  rootFontSize: getComputedStyle(root).fontSize, values});\n"
           "document.body.replaceChildren(out);\n"
           "</script></body></html>\n";
}

std::string unescapedHtml(std::string text) {
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        for (std::size_t i = 0; (i = text.find(entity, i)) != std::string::npos; i += std::strlen(plain))
            text.replace(i, std::strlen(entity), plain);
    }
    return text;
}

std::optional<json> computedStyles(const HeadlessChromium& chromium, const fs::path& page) {
    preview_test::BrowserRun run = chromium.dumpDom(page.string());
    std::size_t start = run.output.find("<pre id=\"result\">");
    std::size_t end = run.output.find("</pre>", start);
    if (!run.ok || start == std::string::npos || end == std::string::npos) return std::nullopt;
    start += std::strlen("<pre id=\"result\">");
    return json::parse(unescapedHtml(run.output.substr(start, end - start)));
}

class LoweringInChromium : public testing::TestWithParam<const char*> {};

TEST_P(LoweringInChromium, ComputedStylesOfSimpleSelectorsMatch) {
    const std::optional<std::string> executable = preview_test::findChromium();
    if (!executable) GTEST_SKIP() << "no chromium on PATH";
    CSSFILTER_READ_CORPUS_OR_SKIP(original, GetParam());
    const std::string name = fs::path(GetParam()).stem().string();
    const fs::path work = kOutputDir / "lowering";
    fs::create_directories(work);
    HeadlessChromium chromium(*executable, (work / "chromium").string());

    // The window's width first, then the sheet lowered for it.
    writeFile(work / "width.html", pageOf("", {}));
    std::optional<json> probe = computedStyles(chromium, work / "width.html");
    ASSERT_TRUE(probe.has_value()) << "chromium gave no result";
    const int width = (*probe)["width"].get<int>();
    const std::string lowered = loweredForTheWindow(original, width);
    ASSERT_FALSE(lowered.empty());
    writeFile(work / (name + "-lowered.css"), lowered);

    const std::vector<Element> elements = simpleSelectorsOf(lowered);
    ASSERT_FALSE(elements.empty());
    writeFile(work / (name + "-original.html"), pageOf(original, elements));
    writeFile(work / (name + "-lowered.html"), pageOf(lowered, elements));
    std::optional<json> before = computedStyles(chromium, work / (name + "-original.html"));
    std::optional<json> after = computedStyles(chromium, work / (name + "-lowered.html"));
    ASSERT_TRUE(before && after) << "chromium gave no result";

    std::size_t compared = 0;
    std::vector<std::string> differences;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        for (std::size_t p = 0; p < kProperties.size(); ++p) {
            ++compared;
            const std::string a = (*before)["values"][e][p];
            const std::string b = (*after)["values"][e][p];
            const std::string fontSize = (*before)["values"][e][fontSizeIndex()];
            if (!sameByDesign(kProperties[p], a, b, fontSize, (*before)["rootFontSize"]) &&
                !excused(GetParam(), elements[e].selector, kProperties[p]))
                differences.push_back(elements[e].selector + " " + kProperties[p] + ": " + a + " in the original, " + b +
                                      " lowered");
        }
    }
    std::string report;
    for (const std::string& d : differences) report += d + "\n";
    writeFile(work / (name + "-differences.txt"), report);
    EXPECT_TRUE(differences.empty()) << differences.size() << " of " << compared << " values differ ("
                                     << elements.size() << " elements), e.g.\n"
                                     << report.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Corpus, LoweringInChromium,
                         testing::Values("bootstrap/dist/css/bootstrap.css", "bulma/css/bulma.css",
                                         "normalize.css/normalize.css", "purecss/build/pure.css",
                                         "github-markdown-css/github-markdown.css",
                                         "bootstrap/dist/css/bootstrap-reboot.css"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace cssfilter::lower_test
