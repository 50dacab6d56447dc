// The ASCII classes, trims and case of the "C" locale over bytes, and the
// cutting of a text at any of a set of delimiters.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii.h"

namespace cssfilter {
namespace {

// One text before and after a trim, shared by the trimRight and trimLeft tables.
struct TextCase {
    std::string input;
    std::string expected;
};

// Runs one table through both forms, the one that edits its string and the one that returns a
// view, so that they cannot drift apart.
TEST(Ascii, TrimRightRemovesEveryTrailingWhiteSpaceByte) {
    const TextCase cases[] = {
        {"", ""},
        {"   ", ""},
        {"red \t\n\v\f\r", "red"},
        {" red", " red"},
        {"a b ", "a b"},
        {"x\xA0", "x\xA0"},  // 0xA0 is no white space
    };
    for (const TextCase& c : cases) {
        // A copy, since trimRight works in place and c.input is still needed for the view and the
        // message.
        std::string text = c.input;
        trimRight(text);
        EXPECT_EQ(text, c.expected) << '"' << c.input << '"';
        EXPECT_EQ(trimRightView(c.input), c.expected) << '"' << c.input << '"';
    }
}

// The trailing space of "\r\nred " must survive, which shows that only the left end is cut.
TEST(Ascii, TrimLeftRemovesEveryLeadingWhiteSpaceByte) {
    const TextCase cases[] = {{"", ""}, {" \t ", ""}, {"\r\nred ", "red "}, {"red", "red"}};
    for (const TextCase& c : cases) {
        std::string text = c.input;
        trimLeft(text);
        EXPECT_EQ(text, c.expected) << '"' << c.input << '"';
    }
}

TEST(Ascii, ToLowerTouchesAsciiLettersOnly) {
    // '@' and '[' are the neighbours of 'A' and 'Z' and catch a range that is one too wide. 0xC4
    // would become 0xE4 under Latin-1 rules, so it must stay as it is.
    std::string text = "ABC xyz-09_[@]\xC4\xE4";
    toLower(text);
    EXPECT_EQ(text, "abc xyz-09_[@]\xC4\xE4");
    EXPECT_EQ(lowerCopy("MiXeD"), "mixed");
}

// The second argument is a set of single delimiters, not a separator string: "1,2,3" is cut
// although ", " never occurs in it. Neighbouring delimiters give no empty piece, so ",,1,, ,2" has
// two pieces.
TEST(Ascii, GivesTheMaximalRunsOfNonDelimiters) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> pieces;
    };
    const Case cases[] = {
        {"1,2,3", {"1", "2", "3"}},
        {" 1 ,2 , 3 ", {"1", "2", "3"}},
        {",,1,, ,2", {"1", "2"}},
        {"", {}},
        {", ,", {}},
        {"abc", {"abc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitOnAny(c.text, ", "), c.pieces) << '"' << c.text << '"';
    }
}

// The empty text counts as digits, so a caller that needs a number has to test for emptiness
// itself. A sign or a leading space does not pass.
TEST(Ascii, IsDigitsOfEveryCharacterAndOfTheEmptyText) {
    const std::pair<std::string_view, bool> cases[] = {
        {"", true}, {"007", true}, {"7a", false}, {"-7", false}, {" 7", false}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(isDigits(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace cssfilter
