// The preview page as a person sees it: rendered by headless Chromium, with
// the checks inlined in a copy of the page, so that they run on the DOM the
// browser built. What the page must show comes from the preview's own model
// of the same input; the page itself comes from the built command. A
// screenshot of each page stays in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "chromium.h"
#include "support/html_text.h"
#include "cli/host/file_io.h"
#include "cli/preview/model.h"
#include "cli/preview/reader_tally.h"

namespace cssfilter::preview_test {
namespace {

namespace fs = std::filesystem;
using cli::Outcome;
using nlohmann::json;

// Everything a test makes goes here: the page, its copy with the checks, the screenshot and, in a
// folder below, the browser's logs and profiles.
const fs::path kOutputDir = CSSFILTER_PREVIEW_OUTPUT_DIR;

// Binary mode keeps the bytes as they are, which the PNG signature check needs. A file that cannot
// be opened reads as empty text, so callers see a failed comparison and not an exception.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is closed, and so flushed, when the function returns, before the command or the
// browser opens the file.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes the quoting, adds an escaped
    // quote and opens the quoting again: it's becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The declarations each specimen of the style must carry, as its style
// attribute reads: as written, then (when export writes a rule) after the trip.
json specimensOf(const cli::PreviewStyle& style) {
    // The script compares this text with the style attribute character by character, so spacing
    // counts: one space between declarations and a semicolon after each, as in color: red; margin:
    // 0;
    const auto attribute = [](const std::vector<std::string>& declarations) {
        std::string text;
        for (const auto& declaration : declarations) text += (text.empty() ? "" : " ") + declaration + ";";
        return text;
    };
    std::vector<std::string> original;
    for (const auto& declaration : style.original) original.push_back(declaration.text);
    json specimens = json::array({attribute(original)});
    // Without a rule there is nothing to show after the trip, so the array has one entry and the
    // script expects one specimen; with a rule it expects two.
    if (style.hasRule) {
        std::vector<std::string> converted;
        for (const auto& declaration : style.converted.declarations) {
            converted.push_back(cli::declarationText(declaration));
        }
        specimens.push_back(attribute(converted));
    }
    return specimens;
}

// Every difference item of the style, in page order: the missing CSS, then
// each declaration that is not kept, then what export added.
json differencesOf(const cli::PreviewStyle& style) {
    json items = json::array();
    if (!style.hasRule) {
        // The inner braces make one-element arrays, the shape in which the script gathers notes
        // and declarations from the page. The order of the keys here does not matter, since the
        // json type keeps them sorted.
        items.push_back({{"outcome", "no-css"}, {"declarations", json::array()}, {"notes", {style.trip.noCss}}});
    }
    for (const auto& fate : style.differences.declarations) {
        if (fate.outcome == Outcome::Kept) continue;
        items.push_back({{"outcome", cli::outcomeName(fate.outcome)}, {"declarations", {fate.source->text}},
                         {"notes", fate.notes}});
    }
    // Added declarations share one item per reason.
    json added = json::array();
    for (const auto& one : style.differences.added) {
        const std::string declaration = cli::declarationText(one.declaration);
        // Groups stay in the order in which their reasons first appear. Three added declarations
        // with the notes A, B, A give two items, the first with two declarations.
        auto group = std::find_if(added.begin(), added.end(), [&](const json& g) { return g["notes"][0] == one.note; });
        if (group == added.end()) {
            added.push_back({{"outcome", "added"}, {"declarations", {declaration}}, {"notes", {one.note}}});
        } else {
            (*group)["declarations"].push_back(declaration);
        }
    }
    for (auto& group : added) items.push_back(group);
    return items;
}

// Builds the object the script reads as expected. Its keys are the field names used there, so a
// key renamed here must be renamed in the script too. Styles keep the order of the report, and the
// script takes the last one as the target of its find box check.
json expectedOf(const cli::PreviewReport& report) {
    json styles = json::array();
    for (const auto& style : report.styles) {
        // These words are compared with the section's data-kind attribute. A number other than 1
        // and 2 counts as neither.
        const char* kind = style.trip.kind == 1 ? "paragraph" : style.trip.kind == 2 ? "character" : "neither";
        json kept = json::array();
        for (const auto& fate : style.differences.declarations) {
            if (fate.outcome == Outcome::Kept) kept.push_back(fate.source->text);
        }
        // The CSS shown under the specimens: as written, and as export writes it.
        std::string written = style.name + " {\n";
        // Each declaration is indented by four spaces, and the closing brace added below has no
        // line break after it. The script compares the result with the whole text of a pre
        // element, so one more line break would fail.
        for (const auto& declaration : style.original) written += "    " + declaration.text + ";\n";
        json css = json::array({written + "}"});
        // Follows the same condition as the second specimen, so a style has as many CSS blocks as
        // specimens.
        if (style.hasRule) css.push_back(style.exportedText);
        styles.push_back({{"name", style.name}, {"record", style.record}, {"kind", kind},
                          {"specimens", specimensOf(style)}, {"css", css}, {"differences", differencesOf(style)},
                          {"kept", kept}});
    }
    const cli::PreviewCounts counts = report.counts();
    // The keys under counts are the data-count values of the summary list, and the script looks
    // each of them up by that name. The tally only has to start the page's text, and the sheet
    // drops are compared by number alone.
    return {{"styles", styles},
            {"counts",
             {{"styles", counts.styles}, {"kept", counts.kept}, {"changed", counts.changed},
              {"dropped", counts.dropped}, {"overridden", counts.overridden}, {"added", counts.added},
              {"without-css", counts.withoutCss}}},
            {"convertFails", !report.end.convertFailure.empty()},
            {"sheetDrops", report.source->sheetDrops.size()},
            {"readerTally", cli::tallyLine(report.source->tally())}};
}

// The checks, run by the browser on the page's DOM. They write their
// verdict into pre#preview-check: "PASS ..." or "FAIL" and one line per
// finding. Sections are filled as they come into view, so the checks
// scroll and wait as a person would.
constexpr const char* kCheckScript = R"(
(async function () {
  const failures = [];
  const fail = (what) => failures.push(what);
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  // Timers, not animation frames: the browser's virtual time waits for timers.
  const settle = async () => {
    for (let k = 0; k < 4; ++k) await new Promise((r) => setTimeout(r, 50));
  };
  // After a scroll, until what it shows is filled (a loaded machine may
  // take more than one settling to run the observers), for at most 2 s.
  const settleUntil = async (ready) => {
    await settle();
    for (let k = 0; k < 40 && !ready(); ++k) await new Promise((r) => setTimeout(r, 50));
  };
  const api = window.cssfilterPreview;
  if (!api) { fail('the page script did not run'); return failures; }

  if (api.pages !== Math.max(1, Math.ceil(expected.styles.length / api.pageSize))) fail(`${api.pages} pages`);
  if (api.pages > 1 && document.querySelectorAll('nav.pager button').length !== 2 * api.pages) fail('no button for every page');

  // Sections are filled only once they come near the view.
  const shown = [...document.querySelectorAll('section.style')];
  if (shown.length !== Math.min(expected.styles.length, api.pageSize)) fail(`the first page has ${shown.length} sections`);
  const last = shown[shown.length - 1];
  if (last && last.getBoundingClientRect().top > innerHeight + 1000) {
    if (last.dataset.rendered || last.querySelector('div.specimen')) fail('the last section was filled before it came into view');
    last.scrollIntoView();
    await settleUntil(() => last.dataset.rendered && last.querySelector('div.specimen'));
    if (!last.dataset.rendered || !last.querySelector('div.specimen')) fail('the last section was not filled when scrolled to');
  } else if (expected.styles.length > 12) {
    fail('the last section of a long page is already in view');
  }

  // The find box lists the style by its name; following the link shows it.
  const target = expected.styles[expected.styles.length - 1];
  const box = document.getElementById('find-style');
  box.value = target.name;
  box.dispatchEvent(new Event('input'));
  const link = [...document.querySelectorAll('#matches a')].find((a) => a.textContent === target.name);
  if (!link) {
    fail(`the find box does not list ${JSON.stringify(target.name)}`);
  } else {
    window.scrollTo(0, 0);
    link.click();
    const rendered = () => document.getElementById('style-' + target.record)?.dataset.rendered;
    await settleUntil(rendered);
    const section = document.getElementById('style-' + target.record);
    const top = section ? section.getBoundingClientRect().top : NaN;
    if (!section || !(top > -2 && top < innerHeight) || !section.dataset.rendered) fail(`the link to ${JSON.stringify(target.name)} does not show its section (top ${top})`);
  }

  for (const [i, style] of expected.styles.entries()) {
    const label = `style ${i + 1} (${JSON.stringify(style.name)})`;
    if (!api.jumpTo(style.record)) { fail(`${label}: no jump to it`); continue; }
    await settle();
    const section = document.getElementById('style-' + style.record);
    if (!section) { fail(`${label}: no section`); continue; }
    if (section.dataset.styleName !== style.name) fail(`${label}: data-style-name is ${JSON.stringify(section.dataset.styleName)}`);
    const name = section.querySelector('.style-name');
    if (!name || name.textContent !== style.name) fail(`${label}: the heading shows ${name && JSON.stringify(name.textContent)}`);
    if (section.dataset.kind !== style.kind) fail(`${label}: kind ${section.dataset.kind}, expected ${style.kind}`);
    const specimens = [...section.querySelectorAll('div.specimen')];
    if (specimens.length !== style.specimens.length) fail(`${label}: ${specimens.length} specimens, expected ${style.specimens.length}`);
    specimens.forEach((host, f) => {
      const styled = host.shadowRoot && host.shadowRoot.querySelector('.styled');
      if (!styled) { fail(`${label}: specimen ${f + 1} has no styled element`); return; }
      if (styled.getAttribute('style') !== style.specimens[f]) fail(`${label}: specimen ${f + 1} carries ${JSON.stringify(styled.getAttribute('style'))}`);
      // The specimen grows to its content: nothing of the styled element is cut.
      const outer = host.getBoundingClientRect();
      const inner = styled.getBoundingClientRect();
      if (inner.height > 0 && (inner.top < outer.top - 0.5 || inner.bottom > outer.bottom + 0.5))
        fail(`${label}: specimen ${f + 1} is cut (${inner.top}..${inner.bottom} in ${outer.top}..${outer.bottom})`);
      if (host.shadowRoot.querySelector('img, script, #injected')) fail(`${label}: specimen ${f + 1} holds markup of the input`);
    });
    const css = [...section.querySelectorAll('pre.css')].map((pre) => pre.textContent);
    if (!same(css, style.css)) fail(`${label}: the CSS shown is ${JSON.stringify(css)}, expected ${JSON.stringify(style.css)}`);
    const items = [...section.querySelectorAll('li.difference')];
    if (items.length !== style.differences.length) fail(`${label}: ${items.length} differences listed, expected ${style.differences.length}`);
    style.differences.forEach((want, d) => {
      const item = items[d];
      if (!item) return;
      // Keys in the order the expected data has them (sorted).
      const got = {declarations: [...item.querySelectorAll('code.declaration')].map((c) => c.textContent),
                   notes: [...item.querySelectorAll('.note')].map((n) => n.textContent),
                   outcome: item.dataset.outcome};
      if (!same(got, want)) fail(`${label}: difference ${d + 1} is ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
    });
    const kept = [...section.querySelectorAll('p.kept code')].map((c) => c.textContent);
    if (!same(kept, style.kept)) fail(`${label}: kept ${JSON.stringify(kept)}, expected ${JSON.stringify(style.kept)}`);
  }
  for (const [key, value] of Object.entries(expected.counts)) {
    const number = document.querySelector(`#summary li[data-count="${key}"] .number`);
    if (!number || number.textContent !== String(value)) fail(`summary ${key}: ${number && number.textContent}, expected ${value}`);
  }
  const tally = document.getElementById('reader-tally');
  if (!tally || !tally.textContent.startsWith(expected.readerTally)) fail(`reader tally: ${tally && tally.textContent}`);
  const convert = document.querySelector('p.convert');
  if (!convert || (convert.dataset.convert === 'failed') !== expected.convertFails) fail('summary: convert result not shown');
  if (document.querySelectorAll('li.sheet-drop').length !== expected.sheetDrops) fail('summary: sheet drops not all listed');
  if (document.querySelectorAll('script:not([type="application/json"])').length !== 2) fail('the page holds another script');
  if (document.getElementById('injected') || document.querySelector('img')) fail('input text became markup');
  return failures;
})().catch((error) => ['the checks failed: ' + error]).then((failures) => {
  const verdict = document.createElement('pre');
  verdict.id = 'preview-check';
  verdict.textContent = failures.length ? 'FAIL\n' + failures.join('\n') : `PASS ${expected.styles.length} styles`;
  document.body.appendChild(verdict);
});
)";

// Puts the checks before the last closing body tag, behind the content they look at, or at the end
// if there is no such tag. This adds one script to the page's own, which is why the script expects
// exactly two that are not JSON data.
std::string checkPage(const std::string& page, const json& expected) {
    // "<" never stands in the data as itself, so no text in it can end the script.
    std::string data;
    for (const char c : expected.dump()) data += c == '<' ? std::string("\\u003c") : std::string(1, c);
    const std::string script = "<script>const expected = " + data + ";" + kCheckScript + "</script>\n";
    std::string checked = page;
    const std::size_t end = checked.rfind("</body>");
    checked.insert(end == std::string::npos ? checked.size() : end, script);
    return checked;
}

// The preview of `css` made by the command, checked in the browser, and
// its screenshot as `name`.png.
void checkInBrowser(const fs::path& css, const std::string& name) {
    const auto chromium = findChromium();
    if (!chromium) GTEST_SKIP() << "Chromium is not installed (Debian package chromium): browser preview test skipped";
    ASSERT_TRUE(fs::exists(css)) << css;
    fs::create_directories(kOutputDir);
    const fs::path page = kOutputDir / (name + ".html");
    const std::string command = shellQuoted(CSSFILTER_COMMAND) + " preview -o " + shellQuoted(page.string()) + " " +
                                shellQuoted(css.string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string cssText = readFile(css);
    // The model is built in this process from the file the command was given, so the expectations
    // do not depend on the page they are compared with.
    const cli::PreviewReport report = cli::previewOfCss(css.string(), cli::Bytes(cssText.begin(), cssText.end()));
    // A separate file keeps the page itself free of the checks; the screenshot below is taken from
    // that page.
    const fs::path checked = kOutputDir / (name + "-check.html");
    writeFile(checked, checkPage(readFile(page), expectedOf(report)));

    const HeadlessChromium browser(*chromium, (kOutputDir / "chromium").string());
    const BrowserRun dom = browser.dumpDom(checked.string());
    ASSERT_TRUE(dom.ok) << "chromium failed; see " << dom.log;
    // This tag stands in the dump only once the script has added its verdict: the script's own
    // source creates the element by name and does not spell the tag out.
    const std::size_t start = dom.output.find("<pre id=\"preview-check\">");
    ASSERT_NE(start, std::string::npos) << "the checks did not run; see " << dom.log;
    const std::size_t end = dom.output.find("</pre>", start);
    // 24 is the length of the opening tag. The browser writes angle brackets in the verdict as
    // entities, so the first closing tag after the start is the real end, and unescaping makes the
    // findings readable again.
    const std::string verdict = cssfilter_test::unescapeHtml(dom.output.substr(start + 24, end - start - 24));
    EXPECT_TRUE(verdict.starts_with("PASS")) << verdict;

    const fs::path png = kOutputDir / (name + ".png");
    // A picture left by an earlier run would otherwise pass the check below even if the browser
    // wrote none.
    fs::remove(png);
    const BrowserRun shot = browser.screenshot(page.string(), png.string(), 1280, 2400);
    ASSERT_TRUE(shot.ok) << "chromium failed; see " << shot.log;
    // For a missing or empty file, substr(0, 8) gives an empty text, so the comparison fails
    // without an exception.
    EXPECT_EQ(readFile(png).substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8)) << png;
}

TEST(PreviewInChromium, ShowsEveryStyleAndDifferenceOfTheBundledExample) {
    checkInBrowser(fs::path(CSSFILTER_SOURCE_DIR) / "examples" / "report.css", "report-preview");
}

// More styles than one page holds: the find box jumps to a style on the
// last page, and every style is reached.
TEST(PreviewInChromium, ShowsALongSheetPageByPage) {
    // checkInBrowser creates the folder as well, but only after the sheet has been written here,
    // and an output stream creates no folders.
    fs::create_directories(kOutputDir);
    const fs::path css = kOutputDir / "long-sheet.css";
    std::string text;
    // Each style costs the script at least four timers of 50 ms, so 230 styles take about 46 s of
    // the 60 s of virtual time that dumpDom allows; many more would leave no time for the verdict.
    // The count is also above 12, past which the script demands that the last section starts out
    // of view.
    for (int i = 1; i <= 230; ++i) {
        // The colour number runs from 101 to 330, so it has three digits each time. Style 230 gets
        // #330, a margin of 6pt and a size of 28pt.
        text += "p.s" + std::to_string(i) + " { color: #" + std::to_string(100 + i % 900) + "; margin: " +
                std::to_string(i % 7) + "pt 0; font-size: " + std::to_string(8 + i % 30) + "pt }\n";
    }
    writeFile(css, text);
    checkInBrowser(css, "long-preview");
}

TEST(PreviewInChromium, KeepsHostileNamesAndValuesAsText) {
    // The script fails if an img, an element with the id injected or a further script turns up in
    // the page. It also compares names, values and notes as text, so markup in the sheet has to
    // arrive as the characters it was written with.
    checkInBrowser(fs::path(CSSFILTER_SOURCE_DIR) / "tests" / "preview" / "hostile_names.css", "hostile-preview");
}

}  // namespace
}  // namespace cssfilter::preview_test
