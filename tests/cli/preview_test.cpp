// `cssfilter preview`: the page cut short on request, and the reader's
// reports in the words and counts of `check`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "command_runner.h"
#include "support/html_text.h"
#include "support/corpus_files.h"

namespace cssfilter_cli_test {
namespace {

using PreviewCommand = CommandTest;
using nlohmann::json;

// The text between `open` and the next `close`, from `from` on.
std::string between(const std::string& page, const std::string& open, const std::string& close,
                    std::size_t* from = nullptr) {
    // Returns an empty string when the opening text is not found, and then leaves *from as it was.
    // Otherwise *from moves to the closing text, so that repeated calls walk through successive
    // items.
    const std::size_t start = page.find(open, from != nullptr ? *from : 0);
    if (start == std::string::npos) return {};
    const std::size_t end = page.find(close, start + open.size());
    if (from != nullptr) *from = end;
    return page.substr(start + open.size(), end - start - open.size());
}

// The opening tag is matched literally, attribute order included. If it is not on the page, the
// parser gets an empty string and throws, which fails the test.
json pageData(const std::string& page, const std::string& id) {
    return json::parse(between(page, "<script type=\"application/json\" id=\"" + id + "\">", "</script>"));
}

// Four styles capped at 2 must leave two in the page's data as well as show the notice. A cap of
// 9, above the count, must give exactly the uncapped page, and a cap that is no number is a usage
// error.
TEST_F(PreviewCommand, MaxStylesCutsThePageShortAndSaysSo) {
    const std::string css = "a { color: red } b { color: red } i { color: red } u { color: red }";
    const CommandResult cut = runCommand({"preview", "--max-styles", "2"}, css);
    ASSERT_EQ(cut.status, 0) << cut.err;
    EXPECT_EQ(cut.err, "");  // no progress where standard error is no terminal
    EXPECT_EQ(pageData(cut.out, "preview-styles").size(), 2u);
    EXPECT_NE(cut.out.find("This page shows the first 2 of the 4 styles (--max-styles 2)"), std::string::npos);

    const CommandResult all = runCommand({"preview"}, css);
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(pageData(all.out, "preview-styles").size(), 4u);
    EXPECT_EQ(all.out.find("This page shows the first"), std::string::npos);
    EXPECT_EQ(runCommand({"preview", "--max-styles", "9"}, css).out, all.out);
    EXPECT_EQ(runCommand({"preview", "--max-styles", "x"}, css).status, 2);
}

// Every reason check gives is on the page in the same words, and the page
// counts what the reader kept with check's own line.
void expectTheWordsOfCheck(const std::string& label, const std::string& css) {
    const CommandResult check = runCommand({"check"}, css);
    const CommandResult preview = runCommand({"preview"}, css);
    ASSERT_EQ(preview.status, 0) << preview.err;

    // The page gives reasons in two places, a JSON list of notes and HTML list items. Both go into
    // one set, so a reason may appear in either.
    std::set<std::string> shown;
    for (const auto& note : pageData(preview.out, "preview-notes")) shown.insert(note.get<std::string>());
    std::size_t at = 0;
    while (at != std::string::npos) {
        const std::string item = between(preview.out, "<li class=\"sheet-drop\">", "</li>", &at);
        if (item.empty()) break;
        // The reason follows the item's closing span; 8 is the length of "</span> ". Only these
        // items need unescaping, as the notes come out of JSON.
        shown.insert(cssfilter_test::unescapeHtml(item.substr(item.find("</span> ") + 8)));
    }

    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = check.out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(check.out.substr(start, end - start));
    }
    ASSERT_FALSE(lines.empty()) << label;
    std::size_t reasons = 0;
    // Stops before the last line, which is the tally and is compared separately below.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // "<stdin>:LINE:COLUMN: words"
        const std::size_t words = lines[i].find(": ");
        // The colons inside the position have no space after them, so the first ": " ends the
        // prefix, and any later one stays part of the reason.
        const std::string said = lines[i].substr(words + 2);
        // These two kinds of report are not required on the page and do not count as reasons.
        if (said.starts_with("style name refused") || said.starts_with("text cut short")) continue;
        ++reasons;
        EXPECT_TRUE(shown.count(said) == 1) << label << ": the page does not say " << said;
    }
    // Without at least one reason the loop would have compared nothing, so a sheet passed to this
    // helper must make check report something.
    EXPECT_GT(reasons, 0u) << label;
    const std::string tally = lines.back().substr(std::string("<stdin>: ").size());
    const std::string shownTally = between(preview.out, "<p id=\"reader-tally\">", " (as <code>");
    EXPECT_EQ(cssfilter_test::unescapeHtml(shownTally), tally) << label;
}

// The inline sample packs several kinds of trouble into a few lines, among them an unknown
// property, a rule without a selector and trailing text that never becomes a rule.
TEST_F(PreviewCommand, SaysWhatTheReaderDroppedInTheWordsOfCheck) {
    expectTheWordsOfCheck("report.css", readFile(std::filesystem::path(CSSFILTER_EXAMPLES_DIR) / "report.css"));
    expectTheWordsOfCheck("sample", "@media x { p { b: c } }\nh1 { font-family: \"\", Arial; colour: red }\n"
                                    "p { margin: 1pt 0; margin: 2pt; border: 1px wavy }\n{ color: red }\ndangling");
    for (const char* sheet : {"normalize.css/normalize.css", "bootstrap/dist/css/bootstrap.css"}) {
        CSSFILTER_READ_CORPUS_OR_SKIP(css, sheet);
        expectTheWordsOfCheck(sheet, css);
    }
}

}  // namespace
}  // namespace cssfilter_cli_test
