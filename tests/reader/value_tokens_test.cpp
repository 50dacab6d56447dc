// The text operations and syntax tests that classify declaration values and
// the words of shorthands.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reader/value_tokens.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

using Words = std::vector<std::string>;

// Feeds tables of text to the value helpers and compares each result with its row. stripQuotes and
// compactColorFunctions edit a string in place; the splitWords rows show both at work before the
// cut, so a quoted value loses its quotes and a colour function stays one word. The syntax tests
// are plain predicates that share expectSyntax, while borderWidthPixels answers with a number. A
// second, named table runs splitWords as one test per row.
struct TextCase {
    std::string input;
    std::string expected;
};

TEST(StripQuotes, RemovesOnePairOfEitherQuoteCharacter) {
    const TextCase cases[] = {
        {"'abc\"", "abc"},   // the two quotes need not match
        {"\"abc'", "abc"},
        {"\"Times New Roman\"", "Times New Roman"},
        {"''a''", "'a'"},    // one pair only
        {"'a", "'a"},        // no closing quote: unchanged
        {"a'", "a'"},
        {"'", ""},           // one quote is both ends
        {"''", ""},
        {" 'a'", " 'a'"},    // quotes must be the very first and last bytes
        {"'a' ", "'a' "},
        {"'a\\'", "a\\"},    // nothing inside is unescaped
        {"", ""},
    };
    for (const TextCase& c : cases) {
        // The function edits its argument, so it works on a copy and the failure message can still
        // show the untouched input.
        std::string text = c.input;
        stripQuotes(text);
        EXPECT_EQ(text, c.expected) << '"' << c.input << '"';
    }
}

// Only the text from a lower-case prefix with its bracket up to the first closing bracket is
// squeezed: in "rgb(1, 2) rgb(3, 4)" the space between the two groups stays, which is what later
// lets them be cut into two words.
TEST(CompactColorFunctions, RemovesSpacesInsideLowerCaseRgbGroupsOnly) {
    const TextCase cases[] = {
        {"rgb(1, 2, 3)", "rgb(1,2,3)"},
        {"rgba( 0, 0, 0, 0.5 )", "rgba(0,0,0,0.5)"},
        {"a b rgb( 1 , 2 ) c d", "a b rgb(1,2) c d"},
        {"rgb(1, 2) rgb(3, 4)", "rgb(1,2) rgb(3,4)"},
        {"RGB( 1, 2, 3 )", "RGB( 1, 2, 3 )"},
        {"rgb(1,\t2)", "rgb(1,\t2)"},  // only the space character goes
        {"rgb(1, 2", "rgb(1,2"},       // an open group runs to the end
        {"rgbx y", "rgbx y"},
        {"rgb", "rgb"},
        {"rgba", "rgba"},
        {"rgb(", "rgb("},
        {"rgba(", "rgba("},
        {"rgb a", "rgb a"},
        {"", ""},
        {"rgba( 1 ) rgb( 2 )", "rgba(1) rgb(2)"},
        {"#fff rgba(1, 2, 3, .5) none", "#fff rgba(1,2,3,.5) none"},
        {"xrgb( 1 ) ) ( 2 )", "xrgb(1) ) ( 2 )"},  // the group ends at its first ")"
        {"rgbrgb( 1 )", "rgbrgb( 1 )"},          // the second prefix begins inside the first's copy
        {"a rgba ( 1 )", "a rgba ( 1 )"},        // a space before "(" makes no group
        {"r g b ( 1 )", "r g b ( 1 )"},
        {"a b c rgb ", "a b c rgb "},
        {"a rgb", "a rgb"},  // too short at the very end to count
    };
    for (const TextCase& c : cases) {
        std::string text = c.input;
        compactColorFunctions(text);
        EXPECT_EQ(text, c.expected) << '"' << c.input << '"';
    }
}

// A words list of {""} means one empty word, not an empty list: an empty value still gives one
// word.
struct SplitCase {
    std::string value;
    Words words;
};

// In "1px  solid\tred " the first space cuts and the second is skipped, the tab does not cut
// because no space comes before it, and the last space adds no empty word. In "a\t b" the tab
// comes before the cut, so it stays on the first word.
TEST(SplitWords, CutsAtOneSpaceAndTheWhiteSpaceAfterIt) {
    const SplitCase cases[] = {
        {"1px  solid\tred ", {"1px", "solid\tred"}},
        {"\"Times New Roman\"", {"Times", "New", "Roman"}},
        {"rgb(1, 2, 3) url(x)", {"rgb(1,2,3)", "url(x)"}},
        {"", {""}},
        {"solid", {"solid"}},
        {"a \t b", {"a", "b"}},
        {"a\t b", {"a\t", "b"}},
        {" a", {"", "a"}},
        {"'a b\"", {"a", "b"}},
        {"'", {""}},
        {"a   ", {"a"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(splitWords(c.value), c.words) << '"' << c.value << '"';
    }
}

struct SyntaxCase {
    std::string_view text;
    bool expected;
};

// The name is passed beside the function pointer so that a failure reads like a call, such as
// isNumber("1e3").
void expectSyntax(bool (*test)(std::string_view), const char* name, std::initializer_list<SyntaxCase> cases) {
    for (const SyntaxCase& c : cases) {
        EXPECT_EQ(test(c.text), c.expected) << name << "(\"" << c.text << "\")";
    }
}

// A single minus may come first, with one space after it, then digits and at most one dot.
// Something must follow the sign, but a lone dot is enough: "." passes and "- " fails.
TEST(SyntaxTests, IsNumber) {
    expectSyntax(isNumber, "isNumber",
                 {{"0.5", true}, {".5", true}, {"5.", true}, {"-1", true}, {"- 2", true}, {".", true}, {"12", true},
                  {"", false}, {"-", false}, {"- ", false}, {"1e3", false}, {"1.2.3", false}, {"5 ", false},
                  {"--1", false}, {"+1", false}, {"-\t2", false}, {"50%", false}});
}

// The unit is matched as a prefix of what follows the number, so "12pxyz" passes. The number part
// is loose as well: "1.2.3pt" and even "-px" pass, but "px" fails because nothing stands before
// the unit. A bare "0" is no length.
TEST(SyntaxTests, IsLength) {
    expectSyntax(isLength, "isLength",
                 {{"10px", true},   {"-1.5em", true}, {"50%", true},    {"5%x", true},    {"1cm", true},
                  {"1mm", true},    {"1in", true},    {"1pt", true},    {"1pc", true},    {".5em", true},
                  {"12pxyz", true}, {"3cmm", true},   {"-px", true},    {"1.2.3pt", true}, {"-%", true},
                  {"0", false},     {"12", false},    {"1e2px", false}, {"px", false},    {"10PX", false},
                  {"2 px", false},  {"", false},      {"-", false},     {"1ex", false},   {"1p", false},
                  {"1c", false},    {"+1px", false},  {"1pq", false}});
}

// One optional minus and then at least one digit; leading zeros are fine, a dot or a space is not.
TEST(SyntaxTests, IsInteger) {
    expectSyntax(isInteger, "isInteger",
                 {{"-3", true}, {"0", true}, {"007", true}, {"3.0", false}, {"-", false}, {"", false},
                  {"--3", false}, {"+3", false}, {"3 ", false}});
}

// The whole text must match, so "solid " with its space fails, as do the width words and text
// longer than any style name.
TEST(SyntaxTests, IsBorderStyleTakesTheTenStylesInAnyCase) {
    expectSyntax(isBorderStyle, "isBorderStyle",
                 {{"none", true},   {"hidden", true}, {"dotted", true}, {"dashed", true}, {"solid", true},
                  {"double", true}, {"groove", true}, {"ridge", true},  {"inset", true},  {"outset", true},
                  {"SOLID", true},  {"Dashed", true}, {"inherit", false}, {"medium", false}, {"thin", false},
                  {"solid ", false}, {"", false}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false}});
}

// Zero means that the text is not one of the three width words. "2px" gives 0 too, so a caller has
// to test for lengths separately.
TEST(SyntaxTests, BorderWidthPixels) {
    struct Case {
        std::string_view text;
        int pixels;
    };
    const Case cases[] = {{"thin", 2},  {"medium", 4}, {"thick", 6}, {"THICK", 6}, {"Medium", 4},
                          {"thin ", 0}, {"", 0},       {"2px", 0},   {"thinner", 0}};
    for (const Case& c : cases) EXPECT_EQ(borderWidthPixels(c.text), c.pixels) << '"' << c.text << '"';
}

// Values cut into words: quotes, colour functions, white space after a
// space, many words and long values.
struct WordsCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::string value;
    std::vector<std::string> expected;
};

// Has no state of its own; it only gives each row of kWordsCases a separate test.
class SplitWordsOf : public testing::TestWithParam<WordsCase> {};

TEST_P(SplitWordsOf, Gives) {
    const WordsCase& c = GetParam();
    EXPECT_EQ(splitWords(c.value), c.expected) << reader_test::printable(c.value);
}

// manyWords(3) gives "0px 1px 2px". The first word gets no space in front, since a leading space
// would give an empty first word.
std::string manyWords(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i == 0 ? "" : " ") + std::to_string(i) + "px";
    return text;
}

// The list that manyWords(count) must be cut into; the numbers make each word different, so a lost
// or swapped word shows.
std::vector<std::string> manyWordList(int count) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(std::to_string(i) + "px");
    return words;
}

// Must stay above kWordsCases, which copies it while being initialized: such objects in one source
// file are set up in the order they are written.
const std::string kLongWord(200, 'w');

// The eight and nine word rows, and the 127 and 128 byte rows, sit on either side of a size limit,
// where the result must not change.
const WordsCase kWordsCases[] = {
    {"Empty", "", {""}},
    {"OneWord", "red", {"red"}},
    {"TrailingSpaces", "1px 2px  ", {"1px", "2px"}},
    {"LeadingSpace", " 1px", {"", "1px"}},
    {"TabAfterSpace", "1px \t2px", {"1px", "2px"}},
    {"TabWithoutSpace", "1px\t2px", {"1px\t2px"}},
    {"QuotesStripped", "'a b'", {"a", "b"}},
    {"OneQuote", "'", {""}},
    {"MixedQuotes", "\"a'", {"a"}},
    {"ColorFunctionCompacted", "1px rgb( 1, 2, 3 ) solid", {"1px", "rgb(1,2,3)", "solid"}},
    {"RgbaAtTheEnd", "rgba", {"rgba"}},
    {"RgbaOpenAtTheEnd", "x rgba(", {"x", "rgba("}},
    {"CapitalRgbKeepsSpaces", "RGB( 1 )", {"RGB(", "1", ")"}},
    {"EightWords", manyWords(8), manyWordList(8)},
    {"NineWords", manyWords(9), manyWordList(9)},
    {"FortyWords", manyWords(40), manyWordList(40)},
    {"LongValue", kLongWord + " " + kLongWord, {kLongWord, kLongWord}},
    {"ValueOfExactlyTheInlineSize", std::string(127, 'x'), {std::string(127, 'x')}},
    {"ValueOneOverTheInlineSize", std::string(128, 'x'), {std::string(128, 'x')}},
};

// The lambda names each test after its row, as in Values/SplitWordsOf.Gives/Empty, in place of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Values, SplitWordsOf, testing::ValuesIn(kWordsCases),
                         [](const testing::TestParamInfo<WordsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cssfilter
