// `cssfilter check`: what the reader drops, where and why, and the summary.
#include <gtest/gtest.h>

#include "command_runner.h"

namespace cssfilter_cli_test {
namespace {

using CheckCommand = CommandTest;

// Every line of the sheet loses something, so the line number of a report tells which piece it is
// about. The rules of h1, p and span are kept; the at-rule, the block without a selector, the
// empty block and the unfinished selector are the four that are dropped. No line break follows the
// last line, so the text ends right behind that selector.
const std::string kSheet =
    "@charset \"utf-8\";\n"
    "h1 { colour: red; color: bluish; font-weight: bold }\n"
    "p { margin: 0 }\n"
    "{ color: red }\n"
    "td.empty {}\n"
    "span { border: 1pt solid red wavy; text-align }\n"
    "dangling selector";

TEST_F(CheckCommand, ListsEveryDroppedPieceWithLineColumnAndReasonThenASummary) {
    const CommandResult r = runCommand({"check"}, kSheet);
    ASSERT_EQ(r.status, 0) << r.err;
    // Dropped pieces are the command's result and not an error: the status stays 0 and the report
    // goes to standard output.
    EXPECT_EQ(r.err, "");
    // Lines and columns count from 1: in "h1 { colour: red; color: bluish", colour starts at
    // column 6 and color at 19. One margin: 0 gives four reports, one for each side and all at
    // 3:5, yet counts as one declaration. The six declarations are three in h1, one in p and two
    // in span: font-weight is kept whole, border in part (without wavy), and colour, color, margin
    // and text-align are dropped. The rule of p counts as kept although nothing of its block
    // survives.
    EXPECT_EQ(r.out,
              "<stdin>:1:1: at-rule skipped: \"@charset \\\"utf-8\\\"\": at-rules and their blocks are not read\n"
              "<stdin>:2:6: unknown property: \"colour\": not a property the filter knows\n"
              "<stdin>:2:19: value rejected: color: \"bluish\": not a value that color accepts\n"
              "<stdin>:3:5: value rejected: margin-top: \"0\": not a value that margin-top accepts (a bare "
              "number is not a length)\n"
              "<stdin>:3:5: value rejected: margin-bottom: \"0\": not a value that margin-bottom accepts (a bare "
              "number is not a length)\n"
              "<stdin>:3:5: value rejected: margin-right: \"0\": not a value that margin-right accepts (a bare "
              "number is not a length)\n"
              "<stdin>:3:5: value rejected: margin-left: \"0\": not a value that margin-left accepts (a bare "
              "number is not a length)\n"
              "<stdin>:4:3: block without a selector: \"color: red \": its declarations belong to no style\n"
              "<stdin>:5:1: empty block: \"td.empty \": a block with nothing in it makes no style\n"
              "<stdin>:6:8: shorthand word unused: border: \"wavy\": fits none of border's longhands\n"
              "<stdin>:6:36: incomplete declaration: \"text-align\": a declaration needs a property name, \":\" and "
              "a value\n"
              "<stdin>:7:1: selector without a block: \"dangling selector\": cut off by \";\" or by the end of the "
              "text\n"
              "<stdin>: the reader keeps 3 rules (3 styles) and drops 4; of the 6 declarations written in the rules it "
              "keeps, 1 is kept whole, 1 in part, 4 dropped\n");
}

TEST_F(CheckCommand, NamesTheFileAndCountsLinesOfEveryEnding) {
    TempDir dir;
    writeFile(dir / "sheet.css", "p { color: red }\r\n\r\nh1 {\r  colour: blue }\n");
    const CommandResult r = runCommand({"check", (dir / "sheet.css").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string label = (dir / "sheet.css").string();
    EXPECT_EQ(r.out, label + ":4:3: unknown property: \"colour\": not a property the filter knows\n" + label +
                         ": the reader keeps 2 rules (2 styles) and drops 0; of the 2 declarations written in the "
                         "rules it keeps, 1 is kept whole, 0 in part, 1 dropped\n");
}

// A declaration of which the reader keeps nothing is always reported, and
// counted once however many pieces of it are dropped.
TEST_F(CheckCommand, ReportsEveryDeclarationOfWhichNothingIsKept) {
    // The empty first family costs the whole font-family declaration, as Arial is not taken in its
    // place. margin: 0 1pt loses top and bottom to the bare 0 but keeps 1pt for right and left, so
    // it counts once, as kept in part, behind two reports.
    const CommandResult r = runCommand({"check"}, "h1 { font-family: \"\", Arial; margin: 0 1pt }");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "<stdin>:1:6: value rejected: font-family: \"\\\"\\\", Arial\": not a value that font-family accepts "
              "(only the first family is read, and it is empty)\n"
              "<stdin>:1:30: value rejected: margin-top: \"0\": not a value that margin-top accepts (a bare "
              "number is not a length)\n"
              "<stdin>:1:30: value rejected: margin-bottom: \"0\": not a value that margin-bottom accepts (a bare "
              "number is not a length)\n"
              "<stdin>: the reader keeps 1 rule (1 style) and drops 0; of the 2 declarations written in the rules "
              "it keeps, 0 are kept whole, 1 in part, 1 dropped\n");
}

TEST_F(CheckCommand, ReadsUtf16AsTheImporterDoes) {
    const std::string narrow = "p { colour: red }";
    std::string big = "\xFE\xFF";
    // The braces build a string of two characters, the zero byte included; a plain literal would
    // end at that zero.
    for (char c : narrow) big += std::string{'\0', c};
    const CommandResult r = runCommand({"check"}, big);
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole reports must match, so neither the byte order mark nor the second byte of a
    // character may shift a column.
    EXPECT_EQ(r.out, runCommand({"check"}, narrow).out);
}

TEST_F(CheckCommand, ATextWithoutRulesFailsAsImportWould) {
    const CommandResult r = runCommand({"check"}, "@media print { p { color: red } }");
    // The rule inside the media block goes with its at-rule, so no rule is left. The report is
    // still written to standard output before the failure is told on standard error.
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(r.out,
              "<stdin>:1:1: at-rule skipped: \"@media print \": at-rules and their blocks are not read\n"
              "<stdin>: the reader keeps 0 rules (0 styles) and drops 1; of the 0 declarations written in the "
              "rules it keeps, 0 are kept whole, 0 in part, 0 dropped\n");
    EXPECT_EQ(r.err,
              "cssfilter: check: <stdin>: no style rule found (only comments, white space and at-rules) (import "
              "fails with error 9)\n");

    // An HTML document is refused as a whole, so there is no report and no summary. The upper-case
    // tag shows that the match ignores case.
    const CommandResult html = runCommand({"check"}, "<HTML><body></body></HTML>");
    EXPECT_EQ(html.status, 9);
    EXPECT_EQ(html.out, "");
    EXPECT_EQ(html.err,
              "cssfilter: check: <stdin>: the text is an HTML document, not a style sheet (it begins with <!DOCTYPE "
              "or <html) (import fails with error 9)\n");

    // The text is a UTF-8 byte order mark alone, which counts as no text at all.
    const CommandResult empty = runCommand({"check"}, "\xEF\xBB\xBF");
    EXPECT_EQ(empty.status, 9);
    EXPECT_EQ(empty.err, "cssfilter: check: <stdin>: the text is empty (import fails with error 9)\n");
}

}  // namespace
}  // namespace cssfilter_cli_test
