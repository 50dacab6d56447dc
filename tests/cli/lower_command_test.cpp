// `cssfilter lower` and `--lower` on import, convert, check and preview.
#include <gtest/gtest.h>

#include "command_runner.h"

namespace cssfilter_cli_test {
namespace {

using LowerCommand = CommandTest;

// One sheet shared by most tests here, with a piece for each thing lowering has to resolve: a
// custom property, a unitless zero, a logical property in rem, a nested rule, and three media
// queries. The queries are told apart by the class inside them, so a test can see which one held
// by searching for .screen-only, .print-only or .wide.
const std::string kModernSheet =
    ":root { --accent: #0d6efd; }\n"
    ".btn { color: var(--accent); margin: 0; padding-inline: 1rem;\n"
    "  &:hover { color: red } }\n"
    "@media screen { .screen-only { color: blue } }\n"
    "@media print { .print-only { color: green } }\n"
    "@media (min-width: 800px) { .wide { color: gray } }\n";

// With no options the medium is print and 1rem is 12pt. The exact text also shows what must
// vanish: the :root rule, once var(--accent) has been replaced by its value, and the screen and
// min-width blocks, which do not hold by default.
TEST_F(LowerCommand, WritesTheLoweredSheetForPrintByDefault) {
    const CommandResult r = runCommand({"lower"}, kModernSheet);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              ".btn {\n"
              "  color: #0d6efd;\n"
              "  margin: 0pt;\n"
              "  padding-left: 12pt;\n"
              "  padding-right: 12pt;\n"
              "}\n"
              "\n"
              ".btn:hover {\n"
              "  color: red;\n"
              "}\n"
              "\n"
              ".print-only {\n"
              "  color: green;\n"
              "}\n");
}

// Each option has its own trace in the output: a root size of 10pt makes 1rem 10pt, the screen
// medium swaps .screen-only for .print-only, and 1200px satisfies the 800px minimum.
TEST_F(LowerCommand, MediaPageWidthAndRootFontSizeAreOptions) {
    const CommandResult r = runCommand(
        {"lower", "--media", "screen", "--page-width", "1200px", "--root-font-size", "10pt"}, kModernSheet);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("padding-left: 10pt;"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(".screen-only {"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(".wide {"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(".print-only {"), std::string::npos) << r.out;
}

// The loop asks only that each unit is accepted; the two runs after it check the conversion. At
// 96px to 72pt, 599pt is about 798.7px, just short of the 800px minimum, so .wide must go.
TEST_F(LowerCommand, EveryLengthUnitOfTheOptionsIsRead) {
    for (const char* width : {"800px", "600pt", "50pc", "8.5in", "21cm", "210mm"}) {
        const CommandResult r = runCommand({"lower", "--page-width", width}, kModernSheet);
        EXPECT_EQ(r.status, 0) << width << ": " << r.err;
    }
    // 800px is 600pt: the min-width query holds from there.
    EXPECT_NE(runCommand({"lower", "--page-width", "600pt"}, kModernSheet).out.find(".wide"), std::string::npos);
    EXPECT_EQ(runCommand({"lower", "--page-width", "599pt"}, kModernSheet).out.find(".wide"), std::string::npos);
}

// The lengths fail for different reasons: em is relative, 12 has no unit and -4px is negative. The
// last case gives import a medium without --lower, and the message has to name that option. A
// usage error exits with 2 and writes nothing to standard output.
TEST_F(LowerCommand, AnythingElseIsAUsageError) {
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    };
    const Bad cases[] = {
        {{"lower", "--page-width", "3em"}, "\"3em\" is not a length"},
        {{"lower", "--page-width", "12"}, "\"12\" is not a length"},
        {{"lower", "--root-font-size", "-4px"}, "\"-4px\" is not a length"},
        {{"lower", "--media", "tv"}, "the medium is print or screen"},
        {{"import", "--media", "screen"}, "--lower"},
    };
    for (const Bad& bad : cases) {
        const CommandResult r = runCommand(bad.args, kModernSheet);
        // The failure message reads args[1], so each entry needs at least one argument after the
        // command.
        EXPECT_EQ(r.status, 2) << bad.args[1];
        EXPECT_NE(r.err.find(bad.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Lowering inside a command must equal running lower first and feeding its output to the same
// command, provided both use the same medium.
TEST_F(LowerCommand, ImportAndConvertWithLowerReadTheLoweredText) {
    const std::string lowered = runCommand({"lower", "--media", "screen"}, kModernSheet).out;
    for (const char* command : {"import", "convert"}) {
        const CommandResult direct = runCommand({command, "--lower", "--media", "screen"}, kModernSheet);
        ASSERT_EQ(direct.status, 0) << direct.err;
        EXPECT_EQ(direct.out, runCommand({command}, lowered).out) << command;
        // Guards the comparison above: the result must also differ from the one for the raw sheet,
        // or a command that ignored --lower might go unnoticed.
        EXPECT_NE(direct.out, runCommand({command}, kModernSheet).out) << command;
    }
    const CommandResult converted = runCommand({"convert", "--lower"}, kModernSheet);
    EXPECT_NE(converted.out.find(".btn"), std::string::npos) << converted.out;
}

TEST_F(LowerCommand, TheLoweredTextGoesToTheFilterAsUtf8) {
    // A selector with "é": UTF-8, UTF-16 and Windows-1252 (read as such with
    // --encoding ansi) lower alike, and import alike.
    const std::string utf8 = ".caf\xC3\xA9 { margin-top: 1rem }";
    std::string utf16 = "\xFF\xFE";
    // Every character here is below U+0100, so its Windows-1252 byte followed by a zero byte is
    // its little-endian UTF-16 unit: E9 becomes E9 00. The FF FE mark in front tells the reader
    // the byte order.
    for (char c : std::string(".caf\xE9 { margin-top: 1rem }")) utf16 += std::string{c, '\0'};
    const std::string ansi = ".caf\xE9 { margin-top: 1rem }";
    const std::string expected = ".caf\xC3\xA9 {\n  margin-top: 12pt;\n}\n";
    EXPECT_EQ(runCommand({"lower"}, utf8).out, expected);
    EXPECT_EQ(runCommand({"lower"}, utf16).out, expected);
    EXPECT_EQ(runCommand({"lower", "--encoding", "ansi"}, ansi).out, expected);
    // The UTF-8 run sets the reference, and the other two encodings must import to the same
    // output.
    const std::string imported = runCommand({"import", "--lower"}, utf8).out;
    EXPECT_EQ(runCommand({"import", "--lower"}, utf16).out, imported);
    EXPECT_EQ(runCommand({"import", "--lower", "--encoding", "ansi"}, ansi).out, imported);
    // The filter reads the UTF-8 behind its mark: the name is "café" in the code page.
    EXPECT_EQ(imported, runCommand({"import", "--encoding", "ansi"}, "\xEF\xBB\xBF" + expected).out);
}

// All readings carry the same rule in different wrappings, so one expected text serves them all.
// It has no byte-order mark, which shows that a mark in the input is not carried into the output.
TEST_F(LowerCommand, TheTextIsReadBehindItsMarkAndUpToItsFirstZero) {
    const std::string sheet = ".caf\xC3\xA9 { margin-top: 1rem }";
    const std::string expected = ".caf\xC3\xA9 {\n  margin-top: 12pt;\n}\n";
    std::string bigEndian = "\xFE\xFF";
    // Big-endian order puts the zero byte first, the reverse of the little-endian text in the test
    // above.
    for (char c : std::string(".caf\xE9 { margin-top: 1rem }")) bigEndian += std::string{'\0', c};
    struct Reading {
        std::vector<std::string> options;
        std::string text;
    };
    // Dropping the two mark bytes with substr(2) leaves bare big-endian text that only --encoding
    // utf-16 identifies. The zero is added as a std::string of length one, since a literal would
    // end there. In the last entry the UTF-8 mark outweighs --encoding ansi; otherwise the two
    // bytes of "é" would be read as two characters.
    const Reading readings[] = {
        {{}, "\xEF\xBB\xBF" + sheet},
        {{"--encoding", "utf-8"}, sheet},
        {{"--encoding", "utf-8"}, "\xEF\xBB\xBF" + sheet},
        {{}, bigEndian},
        {{"--encoding", "utf-16"}, bigEndian.substr(2)},
        {{}, sheet + std::string(1, '\0') + "b { color: red }"},
        {{"--encoding", "ansi"}, "\xEF\xBB\xBF" + sheet},
    };
    for (const Reading& reading : readings) {
        std::vector<std::string> args{"lower"};
        args.insert(args.end(), reading.options.begin(), reading.options.end());
        const CommandResult r = runCommand(args, reading.text);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected) << testing::PrintToString(reading.text);
    }
    // A narrow text of ASCII alone, cut short by a zero as the filter reads it.
    EXPECT_EQ(runCommand({"lower", "--encoding", "ansi"}, "a { color: red }" + std::string(1, '\0') + "b { x: y }").out,
              "a {\n  color: red;\n}\n");
}

// Pieces left out are reported first, at their line and column in the sheet as given: box-sizing
// is at 3:3. The reader's counts then refer to the lowered text, where only color: red remains,
// hence 1 declaration and 0 drops. Leaving pieces out does not make the command fail.
TEST_F(LowerCommand, CheckListsWhatTheLoweringLeftOutThenReadsTheLoweredText) {
    const std::string sheet =
        "@font-face { font-family: X }\n"
        "p {\n"
        "  box-sizing: border-box;\n"
        "  color: red;\n"
        "}\n";
    const CommandResult r = runCommand({"check", "--lower"}, sheet);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "<stdin>:1:1: not lowered: \"@font-face\": @font-face is not read by the filter\n"
              "<stdin>:3:3: not lowered: \"box-sizing: border-box\": the filter reads no property box-sizing\n"
              "<stdin>: lowering: 1 rule written, 2 pieces left out\n"
              "<stdin> (lowered): the reader keeps 1 rule (1 style) and drops 0; of the 1 declaration written in the "
              "rules it keeps, 1 is kept whole, 0 in part, 0 dropped\n");
}

// The sheet itself writes only padding-inline, so padding-left on the page must come from the
// lowering.
TEST_F(LowerCommand, PreviewWithLowerShowsTheLoweredStyles) {
    const CommandResult plain = runCommand({"preview"}, kModernSheet);
    const CommandResult lowered = runCommand({"preview", "--lower"}, kModernSheet);
    ASSERT_EQ(lowered.status, 0) << lowered.err;
    EXPECT_NE(lowered.out, plain.out);
    EXPECT_NE(lowered.out.find("padding-left"), std::string::npos);
}

}  // namespace
}  // namespace cssfilter_cli_test
