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

struct Case {
    const char* name;
    std::vector<std::string_view> parents;
    const char* nested;  // a rule's selector list
    const char* text;    // its full selectors as a list, or ""
    const char* failure;
};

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
    const std::string css = std::string(c.nested) + " {}";
    const ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.rules.size(), 1u);
    const NestedSelectors nested = nestSelectors(c.parents, parsed.rules[0].prelude());
    EXPECT_EQ(nested.failure, c.failure);
    if (!nested.failure.empty()) return;
    EXPECT_EQ(nested.text, c.text);
    // The lengths mark each selector off in the text.
    std::vector<std::string> selectors;
    std::size_t at = 0;
    for (std::size_t length : nested.lengths) {
        selectors.push_back(nested.text.substr(at, length));
        at += length + 2;
    }
    EXPECT_EQ(joinSelectors(std::vector<std::string_view>(selectors.begin(), selectors.end())), nested.text);
}

INSTANTIATE_TEST_SUITE_P(Selectors, NestSelectorsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(NestSelectors, TooManySelectorsMultipliedOutLeaveTheRuleOut) {
    std::vector<std::string> parentTexts;
    for (int i = 0; i < 33; ++i) parentTexts.push_back(".p" + std::to_string(i));
    const std::vector<std::string_view> parents(parentTexts.begin(), parentTexts.end());
    std::string list;
    for (int i = 0; i < 32; ++i) list += (i == 0 ? ".n" : ", .n") + std::to_string(i);
    const std::string css = list + " {}";
    const ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.rules.size(), 1u);
    EXPECT_EQ(nestSelectors(parents, parsed.rules[0].prelude()).failure, "more than 1024 selectors when multiplied out");
    EXPECT_EQ(nestSelectors(std::span(parents).first(32), parsed.rules[0].prelude()).lengths.size(), 1024u);
}

}  // namespace
}  // namespace cssfilter::lower
