// Every way a command fails: the one line on standard error, the exit
// status, and no output at all (nothing on standard output, an existing OUT
// file untouched, no temporary file left behind).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_runner.h"
#include "host_data_fixtures.h"
#include "base/little_endian.h"

namespace cssfilter_cli_test {
namespace {

namespace ts = cssfilter::test_support;

// The version is the one thing that changes between containers built here; the record inside is
// always sound, so a refusal comes from the version alone. By the expected messages, export reads
// 900 to 1800: 850 is refused with status 1, while 1900 and 2000 are too new. The 14-byte case
// cuts a version 1800 container, so there the length is at fault and not the version.
std::string containerWithVersion(std::uint16_t version) {
    ts::HostBlockSpec spec;
    spec.version = version;
    spec.records = {ts::buildStyleRecord(strongStyle())};
    return asText(ts::buildHostBlock(spec));
}

// The name under test goes on the second of two styles, behind a sound one. The messages count
// styles from 1, so they must say "style 2"; putting the style first, or alone, would change the
// expected text.
std::string containerWithStyleNamed(const std::u16string& name) {
    StyleFields style = strongStyle();
    style.name = name;
    return asText(exportContainerOf({strongStyle(), style}));
}

// A record identical to the one used for the version cases sits behind a section of the given
// kind, with the builder's default version. The refusal shares its wording with the one for data
// that is too old.
std::string containerWithSectionKind(std::uint16_t kind) {
    ts::HostBlockSpec spec;
    spec.sections = {ts::sectionOf(u"", kind)};
    spec.records = {ts::buildStyleRecord(strongStyle())};
    return asText(ts::buildHostBlock(spec));
}

// The block is built correctly and only then has its first four bytes overwritten, so the header
// disagrees with the data while the data keeps its real length. For one strong style that is 12
// header bytes and a 288-byte record, the 300 bytes the message reports next to the false 100000.
std::string importerBlockWithTotalBytes(std::uint32_t totalBytes) {
    Bytes block = importerBlockOf({strongStyle()});
    cssfilter::writeU32(block, 0, totalBytes);
    return asText(block);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    // Standard input of the command. It is a std::string because some cases hold zero bytes, which
    // a C string could not carry.
    std::string input;
    // Where the message names an error number, the status is that same number: 1, 9, 10 or 11. A
    // wrong command line gives 2, and a file that cannot be read or written gives 74.
    int status;
    std::string message;  // the whole of standard error
};

// Inputs with a zero byte are built from a literal and a length, since a bare literal would end at
// the first zero. The length also fixes the numbers in the message. In the text cut short, the
// comment fills columns 1 to 22 and the zero stands at 1:23; of the 40 bytes, 17 follow it, namely
// the 16 of the rule and the literal's own closing zero. The UTF-16 case has "p" and then a zero
// at 1:2, which leaves 4 of its 6 bytes unread.
std::vector<FailureCase> failureCases() {
    return {
        {"ImportOfAnEmptyText", {"import"}, "", 1,
         "cssfilter: import failed: error 1: bad input data: the CSS text is empty or cannot be read\n"},
        {"ImportOfAByteOrderMarkAlone", {"import"}, "\xFF\xFE", 9,
         "cssfilter: import failed: error 9: general failure: the text is empty\n"},
        {"ImportOfCommentsOnly", {"import"}, "/* nothing */  \n", 9,
         "cssfilter: import failed: error 9: general failure: no style rule found (only comments, white space "
         "and at-rules)\n"},
        {"ImportOfAnHtmlDocument", {"import"}, "<!DOCTYPE html><style>p{}</style>", 9,
         "cssfilter: import failed: error 9: general failure: the text is an HTML document, not a style sheet "
         "(it begins with <!DOCTYPE or <html)\n"},
        {"ImportOfAtRulesOnly", {"import"}, "@media print { p { color: red } }", 9,
         "cssfilter: import failed: error 9: general failure: no style rule found (only comments, white space "
         "and at-rules)\n"},
        {"ConvertOfCommentsOnly", {"convert"}, "<!-- -->", 9,
         "cssfilter: import failed: error 9: general failure: no style rule found (only comments, white space "
         "and at-rules)\n"},
        {"ExportOfAVersionTooNew", {"export"}, containerWithVersion(2000), 10,
         "cssfilter: export failed: error 10: host style data version too new (above 1800)\n"},
        {"ExportOfAVersionTooOld", {"export"}, containerWithVersion(850), 1,
         "cssfilter: export failed: error 1: bad input data: the host style data is malformed or older than version "
         "900\n"},
        {"ExportOfASectionOfAnotherKind", {"export"}, containerWithSectionKind(3), 1,
         "cssfilter: export failed: error 1: bad input data: the host style data is malformed or older than version "
         "900\n"},
        {"ExportOfABlockOf14Bytes", {"export"}, containerWithVersion(1800).substr(0, 14), 1,
         "cssfilter: export failed: error 1: bad input data: the host style data is malformed or older than version "
         "900\n"},
        {"ExportOfAStyleNameWithASlash", {"export"}, containerWithStyleNamed(u"Date 1/2"), 11,
         "cssfilter: export failed: error 11: a style name cannot be written as a CSS selector: the name of style 2, "
         "\"Date 1/2\", holds \"/\" (--skip-refused leaves such styles out)\n"},
        {"ConvertOfASelectorWithAHash", {"convert"}, "p { color: red } p#intro { color: blue }", 11,
         "cssfilter: export failed: error 11: a style name cannot be written as a CSS selector: the name of style 2, "
         "\"p#intro\", holds \"#\" (--skip-refused leaves such styles out)\n"},
        {"ExportOfAnImporterBlockLongerThanItsData", {"export"}, importerBlockWithTotalBytes(100000), 1,
         "cssfilter: cannot wrap the importer block: byte 0: expected totalBytes between 12 and the data's 300 bytes, "
         "found 100000\n"},
        {"ImportOfUtf16WithoutAMarkAsAnsi", {"import", "--encoding", "ansi"}, std::string("p\0{\0}\0", 6), 9,
         "cssfilter: import failed: error 9: general failure: no style rule found (only comments, white space and "
         "at-rules): at 1:2 a zero byte ends the text, and the 4 bytes after it are not read (the text looks "
         "like UTF-16 without a byte-order mark, which --encoding auto reads)\n"},
        {"ConvertOfATextCutShortByAZeroByte", {"convert"}, std::string("/* p { color: red } */\0p { color: red }", 40),
         9,
         "cssfilter: import failed: error 9: general failure: no style rule found (only comments, white space and "
         "at-rules): at 1:23 a zero byte ends the text, and the 17 bytes after it are not read\n"},
        {"ImportOfATextBeginningWithAZeroByte", {"import"}, std::string("\0p { color: red }", 17), 1,
         "cssfilter: import failed: error 1: bad input data: the CSS text is empty or cannot be read: the text begins "
         "with a zero byte\n"},
        {"CheckOfBigEndianUtf16WithoutAMarkAsAnsi", {"check", "--encoding", "ansi"}, std::string("\0p\0{\0}", 6), 1,
         "cssfilter: check: <stdin>: the text begins with a zero byte (the text looks like UTF-16 without a "
         "byte-order mark, which --encoding auto reads) (import fails with error 1)\n"},
        {"AnUnknownEncoding", {"convert", "--encoding", "latin-1"}, "p { color: red }", 2,
         "cssfilter: --encoding: latin-1 not in {auto,utf-8,utf-16,ansi}\nRun 'cssfilter convert --help' for its "
         "options.\n"},
        {"SkipRefusedOnImport", {"import", "--skip-refused"}, "p { color: red }", 2,
         "cssfilter: The following argument was not expected: --skip-refused\nRun 'cssfilter import --help' for "
         "its options.\n"},
        {"ReadingAMissingFile", {"import", "no-such-file.css"}, "", 74,
         "cssfilter: cannot read 'no-such-file.css': No such file or directory\n"},
        {"ReadingAFolder", {"check", "/"}, "", 74, "cssfilter: cannot read '/': Is a directory\n"},
        {"WritingToAFullDevice", {"convert", "-o", "/dev/full"}, "p { color: red }", 74,
         "cssfilter: cannot write '/dev/full': No space left on device\n"},
        {"CheckOfAnEmptyText", {"check"}, "", 1,
         "cssfilter: check: <stdin>: the text is empty or cannot be read in the ANSI code page (import fails with "
         "error 1)\n"},
        {"AnUnknownCommand", {"transmogrify"}, "", 2,
         "cssfilter: unknown command 'transmogrify'\nRun 'cssfilter --help' for the commands.\n"},
        {"NoCommand", {}, "", 2,
         "cssfilter: A subcommand is required\nRun 'cssfilter --help' for the commands and their options.\n"},
        {"AnUnknownOption", {"dump", "--yaml"}, "", 2,
         "cssfilter: The following argument was not expected: --yaml\nRun 'cssfilter dump --help' for its "
         "options.\n"},
        {"TwoInputs", {"export", "a", "b"}, "", 2,
         "cssfilter: The following argument was not expected: b\nRun 'cssfilter export --help' for its "
         "options.\n"},
        {"OutputWithoutAName", {"import", "-o"}, "", 2,
         "cssfilter: --output: 1 required OUT missing\nRun 'cssfilter import --help' for its options.\n"},
    };
}

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case would be shown as a dump of the object's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// CommandTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FailingCommand : public CommandTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingCommand, SaysWhatFailedInOneLineAndWritesNothing) {
    const FailureCase& c = GetParam();
    const CommandResult r = runCommand(c.args, c.input);
    EXPECT_EQ(r.status, c.status);
    // The comparison is exact, final newline included, so rewording a message in the command means
    // changing its case here too.
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
}

// The generator below takes each case's name as the test's name. GoogleTest accepts only letters,
// digits and underscores there, and no name twice, so a new case needs a unique name without
// spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Cases, FailingCommand, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed conversion leaves an existing OUT as it was, and no temporary
// file next to it.
struct FailureWithOutput {
    const char* name;
    // Only the command word; the test adds -o and the path itself, and feeds the input through
    // standard input.
    const char* command;
    std::string input;
};

void PrintTo(const FailureWithOutput& c, std::ostream* out) { *out << c.name; }

class FailingCommandWithOutput : public CommandTest, public ::testing::WithParamInterface<FailureWithOutput> {};

TEST_P(FailingCommandWithOutput, LeavesTheOutputFileUntouched) {
    TempDir dir;
    const FailureWithOutput& c = GetParam();
    // The old content is there to be lost: a command that opened or truncated OUT before it knew
    // the outcome would change it.
    writeFile(dir / "out", "precious");
    const CommandResult r = runCommand({c.command, "-o", (dir / "out").string()}, c.input);
    // Any failure will do here, because exact statuses and messages are the concern of the cases
    // above.
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(readFile(dir / "out"), "precious");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    // The folder started with nothing but "out", so a leftover temporary file would make the count
    // 2, whatever its name.
    EXPECT_EQ(files, 1u);
}

// The failures arise at different stages. The comment-only text fails in the import, "p#x" is
// imported and then refused by the export half of convert, version 1900 is above the limit of
// 1800, and "a@b" is a name that export refuses.
INSTANTIATE_TEST_SUITE_P(Cases, FailingCommandWithOutput,
                         ::testing::Values(FailureWithOutput{"ImportWithoutRules", "import", "/* no rule */"},
                                           FailureWithOutput{"ConvertOfAHashName", "convert", "p#x { color: red }"},
                                           FailureWithOutput{"ExportOfAVersionTooNew", "export",
                                                             containerWithVersion(1900)},
                                           FailureWithOutput{"ExportOfAnAtInAName", "export",
                                                             containerWithStyleNamed(u"a@b")}),
                         [](const auto& info) { return std::string(info.param.name); });

// An import that runs out of memory fails with 9, as every unexpected
// failure inside the filter does; the command says what happened. The
// sanitizers reserve more address space than the limit leaves.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST_F(CommandTest, AnImportOutOfMemorySaysSo) {
    std::string css;
    // The text's size ends the loop, not the number of rules. At about 105 bytes a rule it stops
    // near 76,000 rules.
    for (int i = 0; css.size() < 8'000'000; ++i) {
        // The sum stays between 100000 and 999999, so the colour always has six digits, each of
        // them also a valid hexadecimal digit. Rule 0 becomes ".c0 { color: #100000", and the
        // changing number gives each rule its own selector.
        css += ".c" + std::to_string(i) + " { color: #" + std::to_string(100000 + i % 900000) +
               "; margin: 1pt 2pt 3pt 4pt; font: italic bold 12pt Arial; border: 1pt solid red }\n";
    }
    TempDir dir;
    writeFile(dir / "in.css", css);
    // The limit must leave the command enough room to start and to report its failure, yet too
    // little for the filter to finish this text. If the memory use of either changes much, the
    // limit and the size of the text have to be tuned together.
    const CommandResult r =
        runLimitedCommand("-v 40000", {"import", "-o", (dir / "out").string(), (dir / "in.css").string()});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(r.err,
              "cssfilter: import failed: error 9: general failure: out of memory while the filter read the text\n");
}
#endif

}  // namespace
}  // namespace cssfilter_cli_test
