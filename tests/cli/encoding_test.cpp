// `--encoding`: how the commands hand a CSS file to WF_Import (each form
// of text recognised, or the bytes as they are), and how they write the
// filter's Windows-1252 text back (UTF-8, UTF-16 for export, or the bytes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_runner.h"
#include "host_data_fixtures.h"
#include "base/little_endian.h"
#include "tools/hostblock/decoded_block.h"

namespace cssfilter_cli_test {
namespace {

// One style sheet in every form: a selector and a face name with a letter
// of Windows-1252 (é), and a plain rule after them.
const std::u16string kSheet = u".caf\u00E9 { font-family: Caf\u00E9; color: red }\nh1 { font-weight: bold }\n";
const std::string kSheetWindows1252 = ".caf\xE9 { font-family: Caf\xE9; color: red }\nh1 { font-weight: bold }\n";
const std::string kSheetUtf8 = ".caf\xC3\xA9 { font-family: Caf\xC3\xA9; color: red }\nh1 { font-weight: bold }\n";
const std::string kUtf8Mark = "\xEF\xBB\xBF";

std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string out;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

std::string littleEndian(const std::u16string& text) { return utf16(text, false); }
std::string bigEndian(const std::u16string& text) { return utf16(text, true); }

std::vector<std::string> withEncoding(const char* command, const char* encoding) {
    if (encoding == nullptr) return {command};
    return {command, "--encoding", encoding};
}

// The names of the records an importer block holds.
std::vector<std::string> styleNames(const std::string& block) {
    const cssfilter::hostblock::DecodedBlock decoded = cssfilter::hostblock::decodeHostData(
        cssfilter::ConstBytes(reinterpret_cast<const std::uint8_t*>(block.data()), block.size()));
    std::vector<std::string> names;
    for (const auto& style : decoded.styles) names.push_back(style.name);
    return names;
}

struct ReadingCase {
    const char* name;
    std::string input;
    const char* encoding;  // null: the default, auto
};

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

std::vector<ReadingCase> readingCases() {
    return {
        {"Windows1252BytesAreNoUtf8AndGoAsTheyAre", kSheetWindows1252, nullptr},
        {"Utf8WithoutAMark", kSheetUtf8, nullptr},
        {"Utf8WithItsMark", kUtf8Mark + kSheetUtf8, nullptr},
        {"Utf16LittleEndianWithItsMark", "\xFF\xFE" + littleEndian(kSheet), nullptr},
        {"Utf16BigEndianWithItsMark", "\xFE\xFF" + bigEndian(kSheet), nullptr},
        {"Utf16LittleEndianWithoutAMark", littleEndian(kSheet), nullptr},
        {"Utf16BigEndianWithoutAMark", bigEndian(kSheet), nullptr},
        {"Utf8Named", kSheetUtf8, "utf-8"},
        {"Utf8NamedWithItsMark", kUtf8Mark + kSheetUtf8, "UTF-8"},
        {"Utf16LittleEndianNamed", littleEndian(kSheet), "utf-16"},
        {"Utf16BigEndianNamed", bigEndian(kSheet), "utf-16"},
        // The filter itself reads a text that begins with a mark.
        {"Utf8WithItsMarkAsAnsi", kUtf8Mark + kSheetUtf8, "ansi"},
        {"Utf16WithItsMarkAsAnsi", "\xFE\xFF" + bigEndian(kSheet), "ansi"},
    };
}

class EachFormOfText : public CommandTest, public ::testing::WithParamInterface<ReadingCase> {};

// Whatever its form, the text reaches the filter as the same characters:
// the block equals that of the Windows-1252 bytes handed over as they are.
TEST_P(EachFormOfText, ImportsAsItsWindows1252Text) {
    const ReadingCase& c = GetParam();
    const CommandResult expected = runCommand({"import", "--encoding", "ansi"}, kSheetWindows1252);
    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_EQ(styleNames(expected.out), (std::vector<std::string>{".caf\xC3\xA9", "h1"}));
    const CommandResult r = runCommand(withEncoding("import", c.encoding), c.input);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected.out);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, EachFormOfText, ::testing::ValuesIn(readingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using EncodingOption = CommandTest;

// A word processor hands the file's bytes over unread: UTF-8 then makes
// two Windows-1252 letters of é.
TEST_F(EncodingOption, AnsiHandsTheBytesToTheFilterAsTheyAre) {
    const CommandResult asBytes = runCommand({"import", "--encoding", "ansi"}, kSheetUtf8);
    ASSERT_EQ(asBytes.status, 0) << asBytes.err;
    EXPECT_EQ(styleNames(asBytes.out), (std::vector<std::string>{".caf\xC3\x83\xC2\xA9", "h1"}));
    const CommandResult detected = runCommand({"import"}, kSheetUtf8);
    ASSERT_EQ(detected.status, 0) << detected.err;
    EXPECT_EQ(styleNames(detected.out), (std::vector<std::string>{".caf\xC3\xA9", "h1"}));
}

TEST_F(EncodingOption, AsciiGoesAsItIsWhateverTheOption) {
    const std::string css = "p { color: red }\nh1 { font-weight: bold }\n";
    const CommandResult asBytes = runCommand({"import", "--encoding", "ansi"}, css);
    ASSERT_EQ(asBytes.status, 0) << asBytes.err;
    EXPECT_EQ(runCommand({"import"}, css).out, asBytes.out);
    EXPECT_EQ(runCommand({"import", "--encoding", "utf-8"}, css).out, asBytes.out);
}

// Texts that auto must hand over as they are: a narrow text with a stray
// zero byte (at an even or an odd place, the length even), zeros at the end,
// UTF-32, and byte sequences that are no UTF-8 (an overlong form, a
// surrogate, a sequence cut short, a lone continuation byte).
TEST_F(EncodingOption, AutoHandsOverAsTheyAreTextsThatAreNeitherUtf16NorUtf8) {
    const std::string rules = "p { color: red }\nh1 { font-weight: bold }";
    std::string utf32;
    for (const char c : rules) utf32 += std::string{c, '\0', '\0', '\0'};
    const std::vector<std::string> inputs = {
        rules + std::string("\0x", 2),
        rules + std::string("x\0", 2),
        rules + std::string("\0\0\0\0", 4),
        std::string("p\0{}", 4),
        utf32,
        "p.a\xC0\xAF { color: red }",
        "p.a\xED\xA0\x80 { color: red }",
        "p.a\xE2\x82 { color: red }",
        "p.a\xA9 { color: red }",
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE("input " + std::to_string(i));
        const CommandResult asBytes = runCommand({"import", "--encoding", "ansi"}, inputs[i]);
        const CommandResult detected = runCommand({"import"}, inputs[i]);
        EXPECT_EQ(detected.status, asBytes.status);
        EXPECT_EQ(detected.out, asBytes.out);
        EXPECT_EQ(detected.err, asBytes.err);
    }
}

// The filter writes Windows-1252; the command writes UTF-8 by default and
// the filter's bytes with ansi.
TEST_F(EncodingOption, ConvertWritesUtf8UnlessAnsiIsAsked) {
    const CommandResult asBytes = runCommand({"convert", "--encoding", "ansi"}, kSheetWindows1252);
    ASSERT_EQ(asBytes.status, 0) << asBytes.err;
    ASSERT_NE(asBytes.out.find(".caf\xE9 {\r\n"), std::string::npos) << asBytes.out;
    ASSERT_NE(asBytes.out.find("font-family: 'Caf\xE9';"), std::string::npos) << asBytes.out;
    std::string utf8 = asBytes.out;
    for (std::size_t at = utf8.find('\xE9'); at != std::string::npos; at = utf8.find('\xE9', at)) {
        utf8.replace(at, 1, "\xC3\xA9");
    }
    for (const std::string& input : {kSheetUtf8, kSheetWindows1252, "\xFF\xFE" + littleEndian(kSheet)}) {
        const CommandResult r = runCommand({"convert"}, input);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, utf8);
    }
    // What convert writes reads back as the same sheet.
    EXPECT_EQ(runCommand({"convert"}, utf8).out, utf8);
}

// Every letter that Windows-1252 puts at 0x80 to 0x9F, and the unassigned
// bytes that stand for the C1 controls of their number.
TEST_F(EncodingOption, ExportWritesTheWindows1252LettersOfNamesAndFaceNamesInTheChosenEncoding) {
    StyleFields style = strongStyle();
    style.name = u"Euro\u20AC";
    style.faceName = "\x80\x8A\x9F\x81\x8D\xE9";
    style.charMask = 0x1;
    const std::string container = asText(exportContainerOf({style}));
    const std::string ansi = "Euro\x80 {\r\n\tfont-family: '\x80\x8A\x9F\x81\x8D\xE9';\r\n}\r\n";
    const std::string utf8 =
        "Euro\xE2\x82\xAC {\r\n\tfont-family: '\xE2\x82\xAC\xC5\xA0\xC5\xB8\xC2\x81\xC2\x8D\xC3\xA9';\r\n}\r\n";
    const std::string utf16Text =
        "\xFF\xFE" + littleEndian(u"Euro\u20AC {\r\n\tfont-family: '\u20AC\u0160\u0178\u0081\u008D\u00E9';\r\n}\r\n");
    struct Expected {
        const char* encoding;
        std::string text;
    };
    TempDir dir;
    for (const Expected& e : {Expected{nullptr, utf8}, Expected{"utf-8", utf8}, Expected{"ansi", ansi},
                              Expected{"utf-16", utf16Text}}) {
        SCOPED_TRACE(e.encoding == nullptr ? "auto" : e.encoding);
        const CommandResult piped = runCommand(withEncoding("export", e.encoding), container);
        ASSERT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.out, e.text);
        // Through a file handle, the text is recoded in the file.
        std::vector<std::string> args = withEncoding("export", e.encoding);
        args.insert(args.end(), {"-o", (dir / "out.css").string()});
        const CommandResult filed = runCommand(args, container);
        ASSERT_EQ(filed.status, 0) << filed.err;
        EXPECT_EQ(readFile(dir / "out.css"), e.text);
    }
}

TEST_F(EncodingOption, ExportedUtf16ImportsAsTheSameStyles) {
    StyleFields style = strongStyle();
    style.name = u"Fett\u00E9";
    const std::string container = asText(exportContainerOf({style}));
    const CommandResult asUtf16 = runCommand({"export", "--encoding", "utf-16"}, container);
    ASSERT_EQ(asUtf16.status, 0) << asUtf16.err;
    const CommandResult asUtf8 = runCommand({"export"}, container);
    ASSERT_EQ(asUtf8.status, 0) << asUtf8.err;
    EXPECT_EQ(runCommand({"import"}, asUtf16.out).out, runCommand({"import"}, asUtf8.out).out);
    EXPECT_EQ(styleNames(runCommand({"import"}, asUtf16.out).out), (std::vector<std::string>{"Fett\xC3\xA9"}));
}

// check, preview and demo read the text as import does.
TEST_F(EncodingOption, CheckPreviewAndDemoReadTheTextAsImportDoes) {
    const std::string input = littleEndian(kSheet);
    const CommandResult check = runCommand({"check"}, input);
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, runCommand({"check"}, kSheetUtf8).out);

    TempDir dir;
    writeFile(dir / "sheet.css", input);
    const CommandResult preview = runCommand({"preview", (dir / "sheet.css").string()});
    ASSERT_EQ(preview.status, 0) << preview.err;
    EXPECT_NE(preview.out.find(".caf\xC3\xA9"), std::string::npos);
    const CommandResult demo = runCommand({"demo", (dir / "sheet.css").string()});
    ASSERT_EQ(demo.status, 0) << demo.err;
    EXPECT_NE(demo.out.find(".caf\xC3\xA9 {\r\n"), std::string::npos);
    EXPECT_NE(demo.out.find("font-family: 'Caf\xC3\xA9';"), std::string::npos);

    const CommandResult asBytes = runCommand({"demo", "--encoding", "ansi", (dir / "sheet.css").string()});
    EXPECT_EQ(asBytes.status, 9) << asBytes.err;
}

}  // namespace
}  // namespace cssfilter_cli_test
