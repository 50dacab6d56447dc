// Each command of the program on small fixtures: standard input and output,
// -o files, and the pipes between the commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "command_runner.h"
#include "host_data_fixtures.h"
#include "base/little_endian.h"

namespace cssfilter_cli_test {
namespace {

using Span = cssfilter::ConstBytes;

Span spanOf(const std::string& bytes) {
    return Span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// What export writes for the style "p" of `p { text-align: center }`: the
// alignment, the default widow and orphan flag, the margin that every
// paragraph style gets, the list defaults and the upright font style.
const std::string kCenteredParagraphCss =
    "p {\r\n\ttext-align: center;\r\n\twidows: 2;\r\n\torphans: 2;\r\n\tmargin: 0pt 0pt 0pt 0pt;\r\n"
    "\tlist-style-type: disc;\r\n\tlist-style-position: inside;\r\n\tfont-style: normal;\r\n}\r\n";

const std::string kStrongCss = "Strong {\r\n\tfont-weight: bold;\r\n}\r\n";

using ImportCommand = CommandTest;

TEST_F(ImportCommand, WritesTheUsedBytesOfTheBlockToStandardOutput) {
    const CommandResult r = runCommand({"import"}, "p { color: red }\nh1, h2 { font-weight: bold }");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Span block = spanOf(r.out);
    ASSERT_GE(block.size(), 12u);
    EXPECT_EQ(cssfilter::readU32(block, 0), block.size());  // totalBytes
    EXPECT_EQ(cssfilter::readU32(block, 4), 12u);           // headerBytes
    EXPECT_EQ(cssfilter::readU32(block, 8), 3u);            // p, h1, h2
}

TEST_F(ImportCommand, InputFileAndOutputFileGiveTheSameBytesAsThePipe) {
    TempDir dir;
    const std::string css = "p { text-align: center }";
    writeFile(dir / "in.css", css);
    const CommandResult piped = runCommand({"import", "-"}, css);
    const CommandResult filed = runCommand({"import", "-o", (dir / "out.bin").string(), (dir / "in.css").string()});
    ASSERT_EQ(filed.status, 0) << filed.err;
    EXPECT_EQ(filed.out, "");
    EXPECT_EQ(readFile(dir / "out.bin"), piped.out);
}

// Inputs larger than one read: a file is read straight into a buffer of its
// size, standard input in growing steps; both must give the same block.
// The odd length checks the extra zero byte behind a text of odd length.
TEST_F(ImportCommand, LargeInputsGiveTheSameBytesFromAFileAndFromThePipe) {
    TempDir dir;
    std::string css;
    for (int i = 0; css.size() < 300000; ++i) {
        css += ".c" + std::to_string(i) + " { color: #" + std::to_string(100000 + i % 900000) + "; margin: " +
               std::to_string(i % 50) + "pt }\n";
    }
    if (css.size() % 2 == 0) css += ' ';
    writeFile(dir / "in.css", css);
    const CommandResult piped = runCommand({"import"}, css);
    ASSERT_EQ(piped.status, 0) << piped.err;
    const CommandResult filed = runCommand({"import", "-o", (dir / "out.bin").string(), (dir / "in.css").string()});
    ASSERT_EQ(filed.status, 0) << filed.err;
    const std::string block = readFile(dir / "out.bin");
    EXPECT_EQ(block, piped.out);
    ASSERT_GE(block.size(), 12u);
    EXPECT_EQ(cssfilter::readU32(spanOf(block), 0), block.size());
    const std::size_t rules = static_cast<std::size_t>(std::count(css.begin(), css.end(), '{'));
    EXPECT_EQ(cssfilter::readU32(spanOf(block), 8), rules);

    const CommandResult converted = runCommand({"convert", (dir / "in.css").string()});
    ASSERT_EQ(converted.status, 0) << converted.err;
    const CommandResult exported = runCommand({"export"}, block);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(converted.out, exported.out);
}

// From 32 KiB up to a megabyte of input the command sets its heap up in
// huge pages, below and past that not. The same rules padded with a comment
// to either side of both sizes give the same block as without the comment,
// and convert (an export after the import, in the same process) gives what
// export gives.
TEST_F(ImportCommand, InputsOnEitherSideOfTheHeapSetupSizeImportAlike) {
    TempDir dir;
    std::string rules;
    for (int i = 0; rules.size() < 20000; ++i) {
        rules += "p.c" + std::to_string(i) + ", h1.c" + std::to_string(i) + " { color: red; margin-left: " +
                 std::to_string(i % 40) + "pt }\n";
    }
    const std::size_t kibibyte = 1024;
    const std::size_t megabyte = kibibyte * kibibyte;
    const CommandResult plain = runCommand({"import"}, rules);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string exported = runCommand({"export"}, plain.out).out;
    int n = 0;
    const std::size_t sizes[] = {32 * kibibyte - 1, 32 * kibibyte, 200 * kibibyte, megabyte, megabyte + 1, 3 * megabyte};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        const std::string padding = "/*" + std::string(size - rules.size() - 4, '-') + "*/";
        const std::string padded = padding + rules;
        ASSERT_EQ(padded.size(), size);
        const std::string name = "in" + std::to_string(n++) + ".css";
        writeFile(dir / name, padded);
        const CommandResult filed = runCommand({"import", "-o", (dir / "out.bin").string(), (dir / name).string()});
        ASSERT_EQ(filed.status, 0) << filed.err;
        EXPECT_EQ(readFile(dir / "out.bin"), plain.out);
        const CommandResult converted = runCommand({"convert", (dir / name).string()});
        ASSERT_EQ(converted.status, 0) << converted.err;
        EXPECT_EQ(converted.out, exported);
    }
}

// A file is imported where the system maps it when its last page has room
// for the terminating zeros, and read into memory otherwise: files that end
// just before, at and just after a page boundary, narrow and UTF-16 (of odd
// length too), all give what the same bytes give through the pipe.
TEST_F(ImportCommand, FilesEndingNearAPageBoundaryImportLikeThePipe) {
    TempDir dir;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::string rules;
    for (int i = 0; rules.size() < 3 * page; ++i) rules += "p.c" + std::to_string(i) + " { color: red }\n";
    std::string utf16 = "\xFF\xFE";
    for (const char c : rules) utf16 += std::string{c, '\0'};
    int n = 0;
    for (const std::string& text : {rules, utf16}) {
        for (const std::size_t size : {page - 1, page, page + 1, 2 * page - 3, 2 * page - 2, 3 * page - 4, 3 * page}) {
            SCOPED_TRACE(std::to_string(n) + ": " + std::to_string(size) + " bytes");
            const std::string bytes = text.substr(0, size);
            const std::string name = "in" + std::to_string(n++) + ".css";
            writeFile(dir / name, bytes);
            const CommandResult piped = runCommand({"import"}, bytes);
            ASSERT_EQ(piped.status, 0) << piped.err;
            const CommandResult filed = runCommand({"import", "-o", (dir / "out.bin").string(), (dir / name).string()});
            ASSERT_EQ(filed.status, 0) << filed.err;
            EXPECT_EQ(readFile(dir / "out.bin"), piped.out);
        }
    }
}

// Standard input redirected from a file is read as the rest of that file,
// from wherever its position stands.
TEST_F(ImportCommand, StandardInputFromAFileIsReadFromItsPosition) {
    TempDir dir;
    std::string css;
    for (int i = 0; css.size() < 100000; ++i) css += "h1.k" + std::to_string(i) + " { font-weight: bold }\n";
    writeFile(dir / "in.css", css);
    writeFile(dir / "rest.css", css.substr(1000));
    const std::string program = programPath().string();
    const std::string in = (dir / "in.css").string();
    const std::string whole = "'" + program + "' import -o '" + (dir / "whole.bin").string() + "' < '" + in + "'";
    ASSERT_EQ(std::system(whole.c_str()), 0);
    const std::string rest = "{ dd bs=1000 count=1 of=/dev/null 2>/dev/null; '" + program + "' import -o '" +
                             (dir / "rest.bin").string() + "'; } < '" + in + "'";
    ASSERT_EQ(std::system(rest.c_str()), 0);
    const CommandResult wholeFile = runCommand({"import", in});
    const CommandResult restFile = runCommand({"import", (dir / "rest.css").string()});
    EXPECT_EQ(readFile(dir / "whole.bin"), wholeFile.out);
    EXPECT_EQ(readFile(dir / "rest.bin"), restFile.out);
    EXPECT_NE(wholeFile.out, restFile.out);
}

TEST_F(ImportCommand, Utf16WithEitherByteOrderMarkImportsLikeNarrowText) {
    const std::string narrow = "p { text-align: center }";
    std::string little = "\xFF\xFE", big = "\xFE\xFF";
    for (char c : narrow) {
        little += std::string{c, '\0'};
        big += std::string{'\0', c};
    }
    const std::string expected = runCommand({"import"}, narrow).out;
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(runCommand({"import"}, little).out, expected);
    EXPECT_EQ(runCommand({"import"}, big).out, expected);
}

using ExportCommand = CommandTest;

TEST_F(ExportCommand, WritesTheCssOfAnExportContainer) {
    const CommandResult r = runCommand({"export"}, asText(exportContainerOf({strongStyle()})));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kStrongCss);
}

TEST_F(ExportCommand, WrapsAnImporterBlockIntoAContainerFirst) {
    const CommandResult r = runCommand({"export"}, asText(importerBlockOf({strongStyle(), framedCellStyle()})));
    ASSERT_EQ(r.status, 0) << r.err;
    const CommandResult fromContainer =
        runCommand({"export"}, asText(exportContainerOf({strongStyle(), framedCellStyle()})));
    EXPECT_EQ(r.out, fromContainer.out);
    EXPECT_EQ(r.out.substr(0, kStrongCss.size()), kStrongCss);
}

TEST_F(ExportCommand, FileOutputGivesTheSameTextAsMemoryOutput) {
    TempDir dir;
    writeFile(dir / "styles.bin", asText(exportContainerOf({strongStyle(), framedCellStyle()})));
    writeFile(dir / "out.css", "old contents that the export replaces entirely");
    const CommandResult memory = runCommand({"export", (dir / "styles.bin").string()});
    const CommandResult file = runCommand({"export", "-o", (dir / "out.css").string(), (dir / "styles.bin").string()});
    ASSERT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(readFile(dir / "out.css"), memory.out);
}

TEST_F(ExportCommand, OutputThroughASymbolicLinkReplacesTheFileItNames) {
    TempDir dir;
    writeFile(dir / "target.css", "old");
    std::filesystem::create_symlink(dir / "target.css", dir / "link.css");
    const CommandResult r =
        runCommand({"export", "-o", (dir / "link.css").string()}, asText(exportContainerOf({strongStyle()})));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.css"));
    EXPECT_EQ(readFile(dir / "target.css"), kStrongCss);
}

TEST_F(ExportCommand, OutputToADeviceGoesThroughMemoryOutput) {
    // /dev/stdout is the pipe of the test: it cannot be cut at a position,
    // so the command takes the memory path and writes the text there.
    const CommandResult r = runCommand({"export", "-o", "/dev/stdout"}, asText(exportContainerOf({strongStyle()})));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kStrongCss);
}

TEST_F(ExportCommand, AContainerWithoutStylesGivesNoText) {
    cssfilter::test_support::HostBlockSpec spec;
    spec.tableSize = 48;
    const CommandResult r = runCommand({"export"}, asText(cssfilter::test_support::buildHostBlock(spec)));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

using ConvertCommand = CommandTest;

TEST_F(ConvertCommand, GivesWhatTheStyleSheetBecomesInTheHostsStyles) {
    const CommandResult r = runCommand({"convert"}, "p { text-align: center }");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kCenteredParagraphCss);
}

TEST_F(ConvertCommand, EqualsImportPipedIntoExport) {
    const std::string css = "h1 { font: bold 18pt Arial; color: #800000 }\n"
                            "td { border-left: 1pt solid red; padding: 2pt }\n"
                            "em { display: inline; font-style: italic }\n";
    const CommandResult imported = runCommand({"import"}, css);
    ASSERT_EQ(imported.status, 0) << imported.err;
    const CommandResult exported = runCommand({"export"}, imported.out);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const CommandResult converted = runCommand({"convert"}, css);
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.out, exported.out);
    EXPECT_NE(converted.out.find("em {\r\n\tfont-style: italic;\r\n}\r\n"), std::string::npos) << converted.out;
}

TEST_F(ConvertCommand, WritesOutputFile) {
    TempDir dir;
    const CommandResult r = runCommand({"convert", "-o", (dir / "out.css").string()}, "p { text-align: center }");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(dir / "out.css"), kCenteredParagraphCss);
}

using InfoCommand = CommandTest;

TEST_F(InfoCommand, DecodesTheFilterInformationRecord) {
    const CommandResult r = runCommand({"info"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "GetFilterInfo record, 56 bytes\n"
              "  0    size             56     bytes of the record written (the reserved size, at most 56)\n"
              "  4    lowestVersion    900    oldest host style data version WF_Export reads\n"
              "  8    highestVersion   1800   newest host style data version WF_Export reads\n"
              "  12   (unnamed)        1\n"
              "  16   (6 bytes)        zero\n"
              "  22   (unnamed)        47\n"
              "  24   (32 bytes)       zero\n"
              "  bytes 38000000 84030000 08070000 01000000 00000000 00002f00 00000000 00000000 00000000 "
              "00000000 00000000 00000000 00000000 00000000\n");
}

TEST_F(InfoCommand, JsonGivesTheSameValues) {
    const CommandResult r = runCommand({"info", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"lowestVersion\": 900,\n  \"highestVersion\": 1800,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"otherBytesZero\": true"), std::string::npos) << r.out;
}

using Program = CommandTest;

TEST_F(Program, EveryCommandHasHelp) {
    for (const char* command : {"import", "export", "convert", "dump", "check", "info", "demo", "preview"}) {
        SCOPED_TRACE(command);
        const CommandResult r = runCommand({command, "--help"});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(std::string("Usage: cssfilter ") + command), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Exit status:"), std::string::npos);
    }
    const CommandResult top = runCommand({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("Subcommands:"), std::string::npos);
}

// Each command's help tells of its own options and output only: -o where
// the command has it, the container kinds where it reads host data.
TEST_F(Program, EachHelpDescribesItsOwnCommand) {
    struct Help {
        const char* command;
        bool output;
        bool hostData;
    };
    for (const Help help : {Help{"import", true, false}, Help{"export", true, true}, Help{"convert", true, false},
                            Help{"dump", false, true}, Help{"check", false, false}, Help{"info", false, false},
                            Help{"demo", false, false}, Help{"preview", true, false}}) {
        SCOPED_TRACE(help.command);
        const CommandResult r = runCommand({help.command, "--help"});
        EXPECT_EQ(r.out.find("-o,--output") != std::string::npos, help.output) << r.out;
        EXPECT_EQ(r.out.find("(-o)") != std::string::npos, help.output) << r.out;
        EXPECT_EQ(r.out.find("headerBytes") != std::string::npos, help.hostData) << r.out;
        EXPECT_NE(r.out.find("74 a file that cannot be read or written"), std::string::npos) << r.out;
    }
}

using DemoCommand = CommandTest;

TEST_F(DemoCommand, ReadsStandardInputWhenItBringsText) {
    const CommandResult piped = runCommand({"demo"}, "p { color: red }\n");
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.rfind("cssfilter demo: <stdin> (17 bytes) through the filter and back\n", 0), 0u);
    EXPECT_NE(piped.out.find("p {\r\n"), std::string::npos);

    const CommandResult dash = runCommand({"demo", "-"}, "p { color: red }\n");
    EXPECT_EQ(dash.out, piped.out);
}

// Nothing on standard input (an empty pipe, as a job runner may give):
// the bundled example; "-" insists on standard input.
TEST_F(DemoCommand, RunsTheBundledExampleWhenStandardInputBringsNothing) {
    const CommandResult empty = runCommand({"demo"});
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out.rfind("cssfilter demo: examples/report.css (", 0), 0u);

    const CommandResult insisted = runCommand({"demo", "-"});
    EXPECT_EQ(insisted.status, 1);
}

TEST_F(Program, TellsItsVersion) {
    const CommandResult r = runCommand({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("cssfilter ", 0), 0u) << r.out;
}

}  // namespace
}  // namespace cssfilter_cli_test
