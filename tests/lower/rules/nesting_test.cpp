// The full selectors of nested rules: each selector of the nested list with
// each of its parent's, as one list text.
#include "lower/rules/nesting.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "lower/syntax/css_parser.h"

namespace cssfilter::lower {
namespace {

// Checks how nested selector lists are combined with their parents' selectors and how the
// resulting lists are written. Each case parses a nested list as a rule, hands its prelude to
// nestSelectors with the parents, and compares either the text or the failure. SelectorNesting is
// the reusable form and must give the same results rule after rule. The list helpers
// joinSelectors, appendJoined and isListOf have to agree on one separator, ", ", because the
// lengths of a nesting are used to walk through its text.
struct Case {
    const char* name;
    std::vector<std::string_view> parents;
    const char* nested;  // a rule's selector list
    const char* text;    // its full selectors as a list, or ""
    const char* failure;
};

// Parents form the outer loop: ".a" and ".b" with "i, &.c" give ".a i, .a.c, .b i, .b.c". The two
// :is() failures come from "&" following ".x": a type or complex parent cannot be written straight
// behind another simple selector.
const Case kCases[] = {
    {"DescendantWithoutAmpersand", {".a"}, "b", ".a b", ""},
    {"CombinatorInFront", {".a"}, "> p", ".a > p", ""},
    {"AmpersandJoinsTheCompound", {".a"}, "&:hover", ".a:hover", ""},
    {"AmpersandAnywhere", {".a"}, ".x & + &", ".x .a + .a", ""},
    {"EveryParentWithEveryNestedSelector", {".a", ".b"}, "i, &.c", ".a i, .a.c, .b i, .b.c", ""},
    {"AComplexParentAfterASimpleSelector", {".a .b"}, ".x&", "",
     "the parent selector \".a .b\" cannot join \".x&\" without :is()"},
    {"ATypeParentAfterASimpleSelector", {"div"}, ".x&", "",
     "the parent selector \"div\" cannot join \".x&\" without :is()"},
    {"AnEmptySelector", {".a"}, "b,", "", "an empty selector in the list"},
};

class NestSelectorsTest : public testing::TestWithParam<Case> {};

TEST_P(NestSelectorsTest, Combines) {
    const Case& c = GetParam();
    // The empty block turns the bare list into a rule, whose prelude is what nestSelectors takes.
    // The string stays in a local because the parse views it.
    const std::string css = std::string(c.nested) + " {}";
    const ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.rules.size(), 1u);
    const NestedSelectors nested = nestSelectors(c.parents, parsed.rules[0].prelude());
    EXPECT_EQ(nested.failure, c.failure);
    // A failed nesting has no list to take apart; its text is not compared.
    if (!nested.failure.empty()) return;
    EXPECT_EQ(nested.text, c.text);
    // The lengths mark each selector off in the text.
    std::vector<std::string> selectors;
    std::size_t at = 0;
    for (std::size_t length : nested.lengths) {
        selectors.push_back(nested.text.substr(at, length));
        // Steps over the selector and the two characters of ", ". For ".a i, .a.c" the lengths are
        // 4 and 4, so the second selector starts at 6.
        at += length + 2;
    }
    EXPECT_EQ(joinSelectors(std::vector<std::string_view>(selectors.begin(), selectors.end())), nested.text);
}

INSTANTIATE_TEST_SUITE_P(Selectors, NestSelectorsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// One nesting for rule after rule gives each what a nesting of its own
// gives: nothing of an earlier rule (its text, its failure) is left over.
TEST(SelectorNesting, EachRuleGetsWhatItWouldAlone) {
    const std::string css = ".x& {} b, &:hover {} > i {} , {} &.c {}";
    const ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.rules.size(), 5u);
    // Rules 0 and 3 fail, one on a complex parent and one on an empty selector, and each is
    // followed by a rule that works, so a leftover failure would be seen.
    const std::vector<std::vector<std::string_view>> parents = {{".a .b"}, {".a", ".b"}, {"p"}, {".a"}, {"q", "r"}};
    SelectorNesting nesting;
    for (std::size_t i = 0; i < parsed.rules.size(); ++i) {
        const NestedSelectors alone = nestSelectors(parents[i], parsed.rules[i].prelude());
        // Compared before the next call to nest, which works in the same object.
        const NestedSelectors& reused = nesting.nest(parents[i], parsed.rules[i].prelude());
        EXPECT_EQ(reused.text, alone.text) << i;
        EXPECT_EQ(reused.lengths, alone.lengths) << i;
        EXPECT_EQ(reused.failure, alone.failure) << i;
    }
    EXPECT_EQ(nesting.nest(parents[4], parsed.rules[4].prelude()).text, "q.c, r.c");
}

struct JoinCase {
    std::vector<std::string_view> selectors;
    const char* joined;
};

// A selector list as the lowered sheet writes it; an empty selector at the
// start adds no separator.
TEST(JoinSelectors, JoinsAndKnowsItsJoin) {
    const JoinCase cases[] = {
        {{"a"}, "a"}, {{"a", "b > c"}, "a, b > c"}, {{"a", "", "b"}, "a, , b"}, {{"", "b"}, "b"}, {{}, ""},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(joinSelectors(c.selectors), c.joined);
        // The text already there must not count as a first selector: "a" is appended as "x {a",
        // without a separator.
        std::string appended = "x {";
        appendJoined(appended, c.selectors);
        EXPECT_EQ(appended, std::string("x {") + c.joined);
        EXPECT_TRUE(isListOf(c.joined, c.selectors)) << c.joined;
        EXPECT_FALSE(isListOf(std::string(c.joined) + " ", c.selectors)) << c.joined;
    }
    // The match is exact to the character, so a list without the space after its comma is not the
    // join.
    EXPECT_FALSE(isListOf("a,b", std::vector<std::string_view>{"a", "b"}));
    // An empty first selector adds no separator, so the join of these two is "b" and not ", b".
    EXPECT_FALSE(isListOf(", b", std::vector<std::string_view>{"", "b"}));
    EXPECT_FALSE(isListOf("a, c", std::vector<std::string_view>{"a", "b"}));
}

TEST(NestSelectors, TooManySelectorsMultipliedOutLeaveTheRuleOut) {
    std::vector<std::string> parentTexts;
    for (int i = 0; i < 33; ++i) parentTexts.push_back(".p" + std::to_string(i));
    // Built once parentTexts is complete, since growing that vector could move the strings these
    // views show.
    const std::vector<std::string_view> parents(parentTexts.begin(), parentTexts.end());
    std::string list;
    for (int i = 0; i < 32; ++i) list += (i == 0 ? ".n" : ", .n") + std::to_string(i);
    const std::string css = list + " {}";
    const ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.rules.size(), 1u);
    // 33 parents times 32 nested selectors make 1056, over the limit; the 32 times 32 below make
    // exactly 1024 and still pass.
    EXPECT_EQ(nestSelectors(parents, parsed.rules[0].prelude()).failure, "more than 1024 selectors when multiplied out");
    EXPECT_EQ(nestSelectors(std::span(parents).first(32), parsed.rules[0].prelude()).lengths.size(), 1024u);
}

}  // namespace
}  // namespace cssfilter::lower
