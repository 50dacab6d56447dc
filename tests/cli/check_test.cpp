// `cssfilter check`: what the reader drops, where and why, and the summary.
#include <gtest/gtest.h>

#include "command_runner.h"

namespace cssfilter_cli_test {
namespace {

using CheckCommand = CommandTest;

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
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "<stdin>:1:1: at-rule skipped: \"@charset \\\"utf-8\\\"\": at-rules and their blocks are not read\n"
              "<stdin>:2:6: unknown property: \"colour\": not a property the filter knows\n"
              "<stdin>:2:19: value rejected: color: \"bluish\": not a value that color accepts\n"
              "<stdin>:3:5: value rejected: margin-top: \"0\": not a value that margin-top accepts\n"
              "<stdin>:3:5: value rejected: margin-bottom: \"0\": not a value that margin-bottom accepts\n"
              "<stdin>:3:5: value rejected: margin-right: \"0\": not a value that margin-right accepts\n"
              "<stdin>:3:5: value rejected: margin-left: \"0\": not a value that margin-left accepts\n"
              "<stdin>:4:3: block without a selector: \"color: red \": its declarations belong to no style\n"
              "<stdin>:5:1: empty block: \"td.empty \": a block with nothing in it makes no style\n"
              "<stdin>:6:8: shorthand word unused: border: \"wavy\": fits none of border's longhands\n"
              "<stdin>:6:36: incomplete declaration: \"text-align\": a declaration needs a property name, \":\" and "
              "a value\n"
              "<stdin>:7:1: selector without a block: \"dangling selector\": cut off by \";\" or by the end of the "
              "text\n"
              "<stdin>: 3 rules, 3 styles, 13 declarations kept; 4 rules, 7 declarations, 1 shorthand word dropped\n");
}

TEST_F(CheckCommand, NamesTheFileAndCountsLinesOfEveryEnding) {
    TempDir dir;
    writeFile(dir / "sheet.css", "p { color: red }\r\n\r\nh1 {\r  colour: blue }\n");
    const CommandResult r = runCommand({"check", (dir / "sheet.css").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string label = (dir / "sheet.css").string();
    EXPECT_EQ(r.out, label + ":4:3: unknown property: \"colour\": not a property the filter knows\n" + label +
                         ": 2 rules, 2 styles, 1 declaration kept; 0 rules, 1 declaration dropped\n");
}

TEST_F(CheckCommand, ReadsUtf16AsTheImporterDoes) {
    const std::string narrow = "p { colour: red }";
    std::string big = "\xFE\xFF";
    for (char c : narrow) big += std::string{'\0', c};
    const CommandResult r = runCommand({"check"}, big);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, runCommand({"check"}, narrow).out);
}

TEST_F(CheckCommand, ATextWithoutRulesFailsAsImportWould) {
    const CommandResult r = runCommand({"check"}, "@media print { p { color: red } }");
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(r.out,
              "<stdin>:1:1: at-rule skipped: \"@media print \": at-rules and their blocks are not read\n"
              "<stdin>: 0 rules, 0 styles, 0 declarations kept; 1 rule, 0 declarations dropped\n");
    EXPECT_EQ(r.err,
              "cssfilter: check: <stdin>: no style rule found (only comments, white space and at-rules) (import "
              "fails with error 9)\n");

    const CommandResult html = runCommand({"check"}, "<HTML><body></body></HTML>");
    EXPECT_EQ(html.status, 9);
    EXPECT_EQ(html.out, "");
    EXPECT_EQ(html.err,
              "cssfilter: check: <stdin>: the text is an HTML document, not a style sheet (it begins with <!DOCTYPE "
              "or <html) (import fails with error 9)\n");

    const CommandResult empty = runCommand({"check"}, "\xEF\xBB\xBF");
    EXPECT_EQ(empty.status, 9);
    EXPECT_EQ(empty.err, "cssfilter: check: <stdin>: the text is empty (import fails with error 9)\n");
}

}  // namespace
}  // namespace cssfilter_cli_test
