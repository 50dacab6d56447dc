// Selector texts: how a prelude is cut into selectors, how each text is
// normalized (the importer matches these texts exactly) and which kind each
// becomes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/selector.h"
#include "reader/selector_parser.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

struct NormalizeCase {
    const char* name;
    const char* text;
    const char* expected;
};

class NormalizeSelectorText : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeSelectorText, Gives) {
    std::string text = GetParam().text;
    normalizeSelectorText(text);
    EXPECT_EQ(text, GetParam().expected) << reader_test::printable(GetParam().text);
}

const NormalizeCase kNormalizeCases[] = {
    {"Plain", "h1", "h1"},
    {"TrimsBothEnds", " \t h1 \n", "h1"},
    {"ChildCombinatorLosesItsSpaces", "ul > li", "ul>li"},
    {"SiblingCombinatorLosesItsSpaces", "a + b", "a+b"},
    {"SpaceOnOneSideOnly", "a >b", "a>b"},
    {"SpaceAfterOnly", "a> b", "a>b"},
    {"RunOfSpacesBecomesOne", "div   p", "div p"},
    {"RunKeepsItsFirstCharacter", "div\t \tp", "div\tp"},
    {"CombinatorRunsBesideIt", "a \t>\n\n b", "a>b"},
    {"TwoCombinators", "a > > b", "a>>b"},
    {"CombinatorsWithSpaceBetween", "a+ +b", "a++b"},
    {"LeadingCombinator", "> a", ">a"},
    {"TrailingCombinator", "a > ", "a>"},
    {"TildeIsNotACombinatorHere", "a ~ b", "a ~ b"},
    {"LetterCaseKept", "P.Note", "P.Note"},
    {"OneSpaceStays", " ", " "},
    {"OneTabStays", "\t", "\t"},
    {"TwoSpacesBecomeEmpty", "  ", ""},
    {"OneCharacter", "a", "a"},
    {"Empty", "", ""},
    {"HighBytesAreNotSpace", "a\xA0\xA0" "b", "a\xA0\xA0" "b"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeSelectorText, testing::ValuesIn(kNormalizeCases),
                         [](const testing::TestParamInfo<NormalizeCase>& info) { return std::string(info.param.name); });

std::string renderList(const SelectorList& list) {
    std::string out;
    for (const auto& selector : list) {
        if (!out.empty()) out += ',';
        out += std::string(selector->text()) + "(" + std::to_string(selector->kind()) + ")";
    }
    return out;
}

struct ListCase {
    const char* name;
    const char* prelude;
    const char* expected;
};

class ParseSelectorList : public testing::TestWithParam<ListCase> {};

TEST_P(ParseSelectorList, Gives) {
    auto list = parseSelectorList(GetParam().prelude);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(renderList(*list), GetParam().expected);
}

const ListCase kListCases[] = {
    {"TwoSelectors", "h1 , h2.note ", "h1(1),h2.note(3)"},
    {"Wildcard", "*", "*(2)"},
    {"WildcardWithSpaces", " * ", "*(2)"},
    {"WildcardWithClass", "*.note", "*.note(3)"},
    {"ClassOnly", ".note", ".note(3)"},
    {"IdOnly", "#top", "#top(4)"},
    {"ElementAndId", "p#top", "p#top(4)"},
    {"DotBeatsHash", "a#x.y", "a#x.y(3)"},
    {"DescendantStaysSimple", "div   p", "div p(1)"},
    {"ChildStaysSimple", "ul > li", "ul>li(1)"},
    {"PseudoClassStaysInTheText", "a:hover", "a:hover(1)"},
    {"TwoCommasInARow", "a,,b", "a(1),b(1)"},
    {"LeadingAndTrailingCommas", ",a,", "a(1)"},
    {"OnlyACommaGivesAnEmptyList", ",", ""},
    {"PieceOfTwoSpacesIsAnEmptySelector", "  ,a", "(1),a(1)"},
    {"ControlCharactersAreSkipped", "a\x01" "b", "ab(1)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseSelectorList, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(ParseSelectorList, EmptyPreludeGivesNone) { EXPECT_EQ(parseSelectorList(""), nullptr); }

// The parts behind a dot or hash selector's text: split at the first
// separator, the rest kept whole.
TEST(ParseSelector, SplitsAtTheFirstSeparator) {
    auto dot = parseSelector("a#x.y.z");
    auto* dotSelector = dynamic_cast<DotSelector*>(dot.get());
    ASSERT_NE(dotSelector, nullptr);
    EXPECT_EQ(dotSelector->name(), "a#x");
    EXPECT_EQ(dotSelector->className(), "y.z");

    auto hash = parseSelector("#top#x");
    auto* hashSelector = dynamic_cast<HashSelector*>(hash.get());
    ASSERT_NE(hashSelector, nullptr);
    EXPECT_EQ(hashSelector->name(), "");
    EXPECT_EQ(hashSelector->idName(), "top#x");

    auto wildcardElement = parseSelector("*.note");
    auto* wildcardDot = dynamic_cast<DotSelector*>(wildcardElement.get());
    ASSERT_NE(wildcardDot, nullptr);
    EXPECT_EQ(wildcardDot->name(), "*");
    EXPECT_EQ(wildcardDot->className(), "note");
}

TEST(ParseSelector, ClassAtTheEndMayBeEmpty) {
    auto selector = parseSelector("p.");
    EXPECT_EQ(selector->kind(), 3);
    EXPECT_EQ(selector->text(), "p.");
}

TEST(ParseSelector, TwoAsterisksAreSimple) {
    auto selector = parseSelector("**");
    EXPECT_EQ(selector->kind(), 1);
}

}  // namespace
}  // namespace cssfilter
