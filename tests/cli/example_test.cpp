// The bundled example, examples/report.css, end to end: what `convert` and
// `dump` give for it are kept in examples/ and compared byte for byte, and
// `demo` shows exactly those steps.
#include <gtest/gtest.h>

#include <filesystem>

#include "command_runner.h"

namespace cssfilter_cli_test {
namespace {

// The build has to define this macro as the path of the examples folder, so the tests find the
// files from any working directory.
const std::filesystem::path kExamples = CSSFILTER_EXAMPLES_DIR;

// Streamed into the assertions on the kept files, so it appears only when one of them fails. Its
// commands mirror what the tests run; if a test's steps change, these must change too.
constexpr const char* kRegenerate =
    "\nIf the change is intended, regenerate the example's outputs from the repository root:\n"
    "  build/cssfilter convert examples/report.css -o examples/report.convert.css\n"
    "  build/cssfilter import examples/report.css | build/cssfilter dump > examples/report.dump.txt\n";

// The search resumes one character after each match, so overlapping matches count as well: "aa" is
// found twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

using BundledExample = CommandTest;

TEST_F(BundledExample, ConvertGivesTheKeptCss) {
    const CommandResult r = runCommand({"convert", (kExamples / "report.css").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, readFile(kExamples / "report.convert.css")) << kRegenerate;
}

TEST_F(BundledExample, DumpOfItsImportGivesTheKeptRecords) {
    const CommandResult imported = runCommand({"import", (kExamples / "report.css").string()});
    // Stops here when the import failed, so that a broken block is not passed on and reported as a
    // fault of dump.
    ASSERT_EQ(imported.status, 0) << imported.err;
    const CommandResult dumped = runCommand({"dump"}, imported.out);
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(dumped.out, readFile(kExamples / "report.dump.txt")) << kRegenerate;
}

TEST_F(BundledExample, DemoShowsCheckImportDumpAndExport) {
    // Run from elsewhere: the demo carries its example.
    TempDir elsewhere;
    const CommandResult demo = runCommand({"demo"}, "", elsewhere.path());
    ASSERT_EQ(demo.status, 0) << demo.err;
    const std::string css = readFile(kExamples / "report.css");
    // Run inside the examples folder so that the input can be given as plain "report.css", which
    // the loop below turns into the name the demo prints.
    const std::string check = runCommand({"check", "report.css"}, "", kExamples).out;
    const std::string dump = readFile(kExamples / "report.dump.txt");
    const std::string convert = readFile(kExamples / "report.convert.css");
    // The leading newline restricts the count to lines that begin with "style ". No record is
    // missed by it, since the dump's first line is its heading. From a heading "importer block,
    // 300 bytes", the next statement would take 300, as stoul stops at the space.
    const std::size_t records = countOf(dump, "\nstyle ");
    // The dump's first line: "importer block, N bytes".
    const std::size_t blockBytes = std::stoul(dump.substr(dump.find(", ") + 2));
    // Sizes and counts are computed from the example's files, so regenerating them does not call
    // for new numbers here.
    std::string expected = "cssfilter demo: examples/report.css (" + std::to_string(css.size()) +
                           " bytes) through the filter and back\n\n== 1. cssfilter check: what the reader keeps\n";
    // check names its input as given; the demo calls it examples/report.css.
    std::string relabelled;
    for (std::size_t at = 0; at < check.size();) {
        // One past the newline, so each line is copied with its ending and the next one starts
        // right there. A line starting "report.css:1:5" becomes "examples/report.css:1:5".
        const std::size_t end = check.find('\n', at) + 1;
        relabelled += "examples/" + check.substr(at, end - at);
        at = end;
    }
    expected += relabelled;
    expected += "\n== 2. cssfilter import: WF_Import made " + std::to_string(records) + " style records in a block of " +
                std::to_string(blockBytes) + " bytes\n\n== 3. cssfilter dump: the records\n" + dump;
    expected += "\n== 4. cssfilter export: WF_Export wrote " + std::to_string(convert.size()) +
                " bytes of CSS back from the records\n" + convert;
    EXPECT_EQ(demo.out, expected);
    EXPECT_EQ(demo.err, "");
}

TEST_F(BundledExample, DemoTakesAnyStyleSheet) {
    const CommandResult demo = runCommand({"demo", "-"}, "p { colour: red; text-align: center }");
    ASSERT_EQ(demo.status, 0) << demo.err;
    // "colour" starts at column 5, after "p", a space, the brace and another space. The last check
    // shows that the declaration after the unknown one still comes through.
    EXPECT_NE(demo.out.find("<stdin>:1:5: unknown property"), std::string::npos) << demo.out;
    EXPECT_NE(demo.out.find("== 4. cssfilter export"), std::string::npos);
    EXPECT_NE(demo.out.find("\ttext-align: center;\r\n"), std::string::npos);
}

}  // namespace
}  // namespace cssfilter_cli_test
