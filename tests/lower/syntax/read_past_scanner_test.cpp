// Reading past by bytes finds what reading token by token finds: the same
// rules, declarations, values, selectors, positions and problems, over the
// corpus, the examples, the css-parsing-tests inputs and generated pieces
// made to hit each case the scanner tells apart or gives up on.
#include "lower/syntax/read_past_scanner.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lower/syntax/corpus_sheets.h"
#include "lower/syntax/parse_comparison.h"
#include "support/corpus_files.h"

namespace cssfilter::lower {
namespace {

using testing::readingsDiffer;

// Binary mode keeps line ends and zero bytes as they are on disk, so the positions compared are
// those of the file. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ReadPastScanner, ReadsTheCorpusAsTheTokensDo) {
    const std::vector<std::string> paths = testing::corpusSheetPaths();
    if (paths.empty()) GTEST_SKIP() << "corpus not on this machine";
    // readingsDiffer gives an empty string when both readings agree, otherwise a text that gtest
    // prints. EXPECT rather than ASSERT, so one differing sheet does not hide the others.
    for (const std::string& path : paths) EXPECT_EQ(readingsDiffer(cssfilter_test::readCorpusFile(path)), "") << path;
}

TEST(ReadPastScanner, ReadsTheExamplesAsTheTokensDo) {
    const std::filesystem::path examples = std::filesystem::path(CSSFILTER_SOURCE_DIR) / "examples";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() != ".css") continue;
        EXPECT_EQ(readingsDiffer(readFile(entry.path())), "") << entry.path();
        ++files;
    }
    // An examples directory without .css files would otherwise pass having compared nothing.
    EXPECT_GT(files, 0u);
}

TEST(ReadPastScanner, ReadsTheCssParsingTestsInputsAsTheTokensDo) {
    const std::filesystem::path dir = cssfilter_test::corpusDir().parent_path() / "css-parsing-tests";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "css-parsing-tests not on this machine";
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions off, malformed JSON gives a discarded value; that is no array, so the
        // next line passes over the file.
        const nlohmann::json cases = nlohmann::json::parse(in, nullptr, false);
        if (!cases.is_array()) continue;
        // The arrays alternate an input with its expected result, and only the inputs at even
        // indices are read. Writing i + 1 < size leaves out a last element without a partner and
        // does not wrap around for an empty array.
        for (std::size_t i = 0; i + 1 < cases.size(); i += 2) {
            if (!cases[i].is_string()) continue;
            const std::string input = cases[i];
            EXPECT_EQ(readingsDiffer(input), "") << entry.path().filename() << ": " << nlohmann::json(input).dump();
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0u);
}

// Pieces of values and preludes: each kind of byte the scanner looks at,
// the places where a token runs on past what a byte shows (escapes, url(
// after a name, "!" and "important" apart), and what it gives up on.
const std::vector<std::string>& pieces() {
    // The zero byte is built with std::string(1, '\0') because the literal "\0" would convert to
    // an empty string. Keep each piece valid UTF-8: the failure messages go through nlohmann's
    // dump(), which throws on anything else.
    static const std::vector<std::string> list = {
        "", " ", "x", "1px", "-2.5e3em", "#abc", "@x", "%", "!important", "! important", "!IMPORTANT",
        "!/**/important", "! /**/ important /**/", "!important x", "!important(", "!importantx", "!-important",
        "important", "!", "!!important", "x !important", "!important !important", "f(x)", "f(x)/**/",
        "f(x)/**//**/ y", "f(x) /**/", "(a;b)", "[a}b]", "(a{b)c}", "{a}", "{a} b", "x {a}", "{a}{b}", "url(a;b)",
        "url( a{b )", "url(a b)", "url('a;b')", "url( \"a\" )", "URL(x;)", "uRl(x", "url(", "xurl(a;b)",
        "#url(a;b)", "@url(a;b)", "1url(a;b)", "-url(a;b)", ".url(a;b)", "%url(a;b)", "'x'url(a;b)",
        "/**/url(a;b)", "u\\72l(a;b)", "\\75rl(a;b)", "\\41 url(a;b)", "url(a\\)b;c)", "url(\x01;)",
        "\"a;b}\"", "'a\\'b;'", "\"a\\\nb;\"", "\"a\\\r\nb;\"", "\"bad\n;", "\"a\\41\n;b\"", "\"a\\41 b\"",
        "\"\\", "\"unclosed", "'", "/* ; } */", "/* unterminated", "/", "a/b", "*/", "<!--", "-->", "<", "a<b",
        "a,b", " , ", ",", ",,", "a /* , */ b", ":is(a, b) c", "--x:y", "--x :y", "--x/**/:y", "--x(", "--:a",
        "--x\\:y", "a\\:b", "\\", "\\\n", std::string(1, '\0'), "\xC3\xA9", "x}", "x;", ")", "]", "}", ";", "{",
        "f(", "[", "(((", ")))",
    };
    return list;
}

// Where a piece goes: a value, a custom property's value, a prelude at the
// top and in a block, a block's contents, an at-rule's block, the end.
const std::vector<std::pair<std::string, std::string>>& places() {
    // Each pair is the text before and the text after a piece. The piece "x;" in the second place
    // gives "a{b: c x; d;e:f}", where the value ends early and " d" is left to be read as a broken
    // declaration.
    static const std::vector<std::pair<std::string, std::string>> list = {
        {"a{b:", "}"}, {"a{b: c ", " d;e:f}"}, {"a{--b:", ";c:d}"}, {"a{b:", ""}, {"", "{x:y}"},
        {"a, ", " {x:y} z{}"}, {"a{", "{x:y}}"}, {"a{b{", ";c:d}}"}, {"@m x{", "}"}, {"@m{a{b:", "}}"},
        {"", ""}, {"x{}\n  ", ""},
    };
    return list;
}

TEST(ReadPastScanner, ReadsEachPieceInEachPlaceAsTheTokensDo) {
    for (const auto& [before, after] : places()) {
        for (const std::string& piece : pieces()) {
            const std::string text = before + piece + after;
            // ASSERT stops at the first difference, since one fault would likely show in many of
            // the combinations.
            ASSERT_EQ(readingsDiffer(text), "") << nlohmann::json(text).dump();
        }
    }
}

TEST(ReadPastScanner, ReadsPiecesSideBySideAsTheTokensDo) {
    // Only four of the places, because the number of texts grows with the square of the number of
    // pieces.
    const std::vector<std::pair<std::string, std::string>> somePlaces = {
        {"a{b:", "}"}, {"a{--b:", "}"}, {"", "{x:y}"}, {"a{", "}"}};
    for (const auto& [before, after] : somePlaces) {
        for (const std::string& first : pieces()) {
            for (const std::string& second : pieces()) {
                // Without a space two pieces can join into one token: "x" and "url(a;b)" become
                // the function xurl( with a block holding ";", while with a space the url( is a
                // token of its own.
                for (const char* between : {"", " "}) {
                    const std::string text = before + first + between + second + after;
                    ASSERT_EQ(readingsDiffer(text), "") << nlohmann::json(text).dump();
                }
            }
        }
    }
}

// Blocks nested up to and past the depth that the parser reads, in values,
// preludes and blocks left out, at a few depths of rules.
TEST(ReadPastScanner, ReadsNestingNearTheLimitAsTheTokensDo) {
    for (int rules = 0; rules <= 3; ++rules) {
        // The range starts five below the limit because the surrounding text opens up to four
        // blocks itself: with rules at 3, "a{{{{b:" and kMaxNestingDepth - 5 blocks come to one
        // less than the limit. So each closed shape is tried on both sides of it.
        for (int blocks = kMaxNestingDepth - 5; blocks <= kMaxNestingDepth + 2; ++blocks) {
            for (const char* opener : {"(", "[", "{", "f("}) {
                std::string nested;
                for (int i = 0; i < blocks; ++i) nested += opener;
                // The opener "f(" begins with neither "[" nor "{", so it falls through to ")" as
                // "(" does.
                const char closer = opener[0] == '[' ? ']' : opener[0] == '{' ? '}' : ')';
                const std::string closed = nested + std::string(static_cast<std::size_t>(blocks), closer);
                const std::string outer(static_cast<std::size_t>(rules), '{');
                const std::string outerEnd(static_cast<std::size_t>(rules), '}');
                // The last text closes nothing, so it ends while all its blocks are still open.
                for (const std::string& text :
                     {"a" + outer + "{b:" + closed + " x;c:d}" + outerEnd, "a" + outer + "{--b:" + closed + "}" + outerEnd,
                      "a" + outer + closed + "{x:y}" + outerEnd, "@m" + outer + "{" + closed + "}" + outerEnd + "b{}",
                      "a{b:" + nested}) {
                    ASSERT_EQ(readingsDiffer(text), "") << text;
                }
            }
        }
    }
}

// What the scanner gives, on its own terms.
TEST(ReadPastScanner, FindsWhereAValueEndsAndItsPriorityMarker) {
    struct Case {
        const char* text;  // from the value's first token
        // The offset of the ";" or "}" that stops the value, or the length of the text when
        // neither does.
        std::size_t end;
        std::size_t lastEnd;
        bool important;
        // Where the value ends once the marker is taken off: 3 for "red ! important ;". It is
        // kNone without a marker, and also when nothing stands before it.
        std::size_t beforeMarkerEnd;
    };
    constexpr std::size_t kNone = ReadPastScanner::kNone;
    const Case cases[] = {
        {"1px solid; x", 9, 9, false, kNone},
        {"f(a;b) /* c */ }", 15, 6, false, kNone},
        {"f(a)/* c */ ;", 12, 11, false, kNone},
        {"url(a;b) x", 10, 10, false, kNone},
        {"red ! important ;", 16, 15, true, 3},
        {"!important", 10, 10, true, kNone},
        {"\"a;b\" ", 6, 5, false, kNone},
        {"f(x", 3, 3, false, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ReadPastScanner::Value> value = ReadPastScanner(c.text).declarationValue(0, 1, false);
        // This must be an ASSERT: the lines below dereference the optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->end, c.end);
        EXPECT_EQ(value->firstStart, 0u);
        EXPECT_EQ(value->lastEnd, c.lastEnd);
        EXPECT_EQ(value->important, c.important);
        EXPECT_EQ(value->beforeMarkerEnd, c.beforeMarkerEnd);
    }
}

// The parser scans a value from right after its ":".
TEST(ReadPastScanner, PassesWhiteSpaceAndCommentsBeforeAValue) {
    const std::optional<ReadPastScanner::Value> value = ReadPastScanner(": /* a */ url(b) ;").declarationValue(1, 1, false);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->firstStart, 10u);
    EXPECT_EQ(value->lastEnd, 16u);
    EXPECT_EQ(value->end, 17u);
    // A value with nothing but white space and comments is still a sure answer: the optional is
    // filled, and firstStart is kNone to tell that no token was found.
    const std::optional<ReadPastScanner::Value> none = ReadPastScanner(":  /**/}").declarationValue(1, 1, false);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->firstStart, ReadPastScanner::kNone);
    EXPECT_EQ(none->end, 7u);
}

TEST(ReadPastScanner, GivesUpOnWhatItIsNotSureOf) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the literal; made from a plain char pointer, the last view
    // would end at its zero byte and the case would test only "a".
    for (const std::string_view text : {"a\\:b; x"sv, "x <!-- y;"sv, "x {y} z;"sv, "a\0b;"sv}) {
        SCOPED_TRACE(std::string(text));
        EXPECT_FALSE(ReadPastScanner(text).declarationValue(0, 1, false).has_value());
    }
    std::vector<std::string_view> selectors;
    // The three preludes given up on are one that starts like a custom property, one that meets
    // ";" before its "{", and one that reaches the end of the text without a "{".
    EXPECT_FALSE(ReadPastScanner("--x: y {}").prelude(0, 0, false, selectors).has_value());
    EXPECT_FALSE(ReadPastScanner("a, b; c {}").prelude(0, 1, true, selectors).has_value());
    EXPECT_FALSE(ReadPastScanner("a, b").prelude(0, 0, false, selectors).has_value());
    // The second prelude had passed the comma after "a" before it was given up, yet leaves nothing
    // in the caller's vector, so a caller can fall back without clearing it.
    EXPECT_TRUE(selectors.empty());
}

TEST(ReadPastScanner, SplitsSelectorsAtTheCommasOutsideBlocks) {
    const std::string_view text = "a , :is(b, c)/**/,, d {";
    std::vector<std::string_view> selectors;
    const std::optional<ReadPastScanner::Prelude> prelude = ReadPastScanner(text).prelude(0, 0, false, selectors);
    ASSERT_TRUE(prelude.has_value());
    EXPECT_EQ(prelude->block, text.size() - 1);
    EXPECT_EQ(prelude->lastEnd, text.size() - 2);
    // The comma inside :is( ) splits nothing, and the two commas in a row give an empty selector
    // instead of being merged. White space around a selector is cut, but the comment touching ")"
    // stays.
    const std::vector<std::string_view> expected = {"a", ":is(b, c)/**/", "", "d"};
    EXPECT_EQ(selectors, expected);
}

TEST(ReadPastScanner, FindsTheCloserOfABlockLeftOut) {
    const std::string_view text = "a { b: url(}) \"}\" } /* } */ }x";
    // The scan begins inside the block, so the inner "{" and its "}" pair off, and the "}" in the
    // url, the string and the comment count for nothing. What remains is the one before "x".
    EXPECT_EQ(ReadPastScanner(text).closerOfBlock(0, '}'), text.size() - 2);
    // The "}" at 4 lies inside the open "(" and so closes nothing; the answer is then the length
    // of the text, 5, not an empty optional.
    EXPECT_EQ(ReadPastScanner("a ( }").closerOfBlock(0, '}'), std::optional<std::size_t>(5));
}

}  // namespace
}  // namespace cssfilter::lower
