// `cssfilter check` beyond the reader's drops: the style names that export
// will refuse, a zero byte that cuts the text short, and the text read in
// its encoding (columns count its characters, pieces are shown in UTF-8).
#include <gtest/gtest.h>

#include <string>

#include "command_runner.h"

namespace cssfilter_cli_test {
namespace {

using CheckWarnings = CommandTest;

const std::string kRefusedWhy =
    ", which cannot stand in a selector (convert fails with error 11 unless --skip-refused)\n";

// Each refused name where its first rule starts, in source order among the
// drops. A name of a style that is neither a paragraph nor a character
// style (display: none) is not exported, so not refused.
TEST_F(CheckWarnings, WarnsOfEveryStyleNameExportRefusesAndWhy) {
    const CommandResult r = runCommand(
        {"check"}, "p { color: red }\n#nav { colour: blue; color: red }\n#hidden { display: none }\n"
                   "ul li, a/b { color: red }\np#nav { color: red }\n#nav { font-weight: bold }\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "<stdin>:2:1: style name refused by export: \"#nav\": it holds \"#\"" + kRefusedWhy +
                  "<stdin>:2:8: unknown property: \"colour\": not a property the filter knows\n"
                  "<stdin>:4:1: style name refused by export: \"a/b\": it holds \"/\"" + kRefusedWhy +
                  "<stdin>:5:1: style name refused by export: \"p#nav\": it holds \"#\"" + kRefusedWhy +
                  "<stdin>: the reader keeps 6 rules (6 styles) and drops 0; of the 7 declarations written in the "
                  "rules it keeps, 6 are kept whole, 0 in part, 1 dropped\n");
}

TEST_F(CheckWarnings, TellsWhereAZeroByteCutsTheTextShort) {
    const std::string css = std::string("p { color: red }\nh1 { color: blue }") + '\0' + "h2 { color: green }";
    const CommandResult r = runCommand({"check"}, css);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "<stdin>:2:19: text cut short: a zero byte ends the text here, and the 19 bytes after it are not read\n"
              "<stdin>: the reader keeps 2 rules (2 styles) and drops 0; of the 2 declarations written in the rules it "
              "keeps, 2 are kept whole, 0 in part, 0 dropped\n");
    // Zeros at the end cut nothing off.
    EXPECT_EQ(runCommand({"check"}, std::string("p { color: red }\0\0\0", 19)).out,
              "<stdin>: the reader keeps 1 rule (1 style) and drops 0; of the 1 declaration written in the rules it "
              "keeps, 1 is kept whole, 0 in part, 0 dropped\n");
}

TEST_F(CheckWarnings, TellsWhereAZeroUnitCutsUtf16Short) {
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("p { color: red }\n")) utf16 += std::string{c, '\0'};
    utf16 += std::string("\0\0h\0{\0}\0", 8);
    const CommandResult r = runCommand({"check"}, utf16);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "<stdin>:2:1: text cut short: a zero unit ends the text here, and the 6 bytes after it are not read\n"
              "<stdin>: the reader keeps 1 rule (1 style) and drops 0; of the 1 declaration written in the rules it "
              "keeps, 1 is kept whole, 0 in part, 0 dropped\n");
}

// Read as UTF-8, é is one character of the text the filter parses, and the
// report shows it in UTF-8; handed over as bytes, it is two characters, and
// the report shows the bytes the filter read.
TEST_F(CheckWarnings, CountsColumnsInTheCharactersTheFilterReads) {
    const std::string utf8 = ".caf\xC3\xA9 { colour: red; font-weight: gr\xC3\xA9s }";
    const std::string windows1252 = ".caf\xE9 { colour: red; font-weight: gr\xE9s }";
    const std::string asCharacters =
        "<stdin>:1:9: unknown property: \"colour\": not a property the filter knows\n"
        "<stdin>:1:22: value rejected: font-weight: \"gr\xC3\xA9s\": not a value that font-weight accepts\n"
        "<stdin>: the reader keeps 1 rule (1 style) and drops 0; of the 2 declarations written in the rules it keeps, "
        "0 are kept whole, 0 in part, 2 dropped\n";
    EXPECT_EQ(runCommand({"check"}, utf8).out, asCharacters);
    EXPECT_EQ(runCommand({"check"}, windows1252).out, asCharacters);
    EXPECT_EQ(runCommand({"check", "--encoding", "ansi"}, utf8).out,
              "<stdin>:1:10: unknown property: \"colour\": not a property the filter knows\n"
              "<stdin>:1:23: value rejected: font-weight: \"gr\xC3\xA9s\": not a value that font-weight accepts\n"
              "<stdin>: the reader keeps 1 rule (1 style) and drops 0; of the 2 declarations written in the rules it "
              "keeps, 0 are kept whole, 0 in part, 2 dropped\n");
    EXPECT_EQ(runCommand({"check", "--encoding", "ansi"}, windows1252).out,
              "<stdin>:1:9: unknown property: \"colour\": not a property the filter knows\n"
              "<stdin>:1:22: value rejected: font-weight: \"gr\xE9s\": not a value that font-weight accepts\n"
              "<stdin>: the reader keeps 1 rule (1 style) and drops 0; of the 2 declarations written in the rules it "
              "keeps, 0 are kept whole, 0 in part, 2 dropped\n");
}

}  // namespace
}  // namespace cssfilter_cli_test
