// The reader's shortcuts against the plain definitions they stand for:
// selector pieces normalized straight from the prelude (against removing
// control characters and then normalizeSelectorText), and shorthand words
// seen in place (against the words splitWords lists), at the edges of the
// shortcuts: control characters, spaces at either end, combinators, pieces
// and values too long for the stack, more words than are kept in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/selector.h"
#include "reader/selector_parser.h"
#include "reader/value_tokens.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

// The selector texts of a prelude as the definition gives them.
std::vector<std::string> definedSelectorTexts(std::string_view prelude) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start <= prelude.size()) {
        const std::size_t comma = std::min(prelude.find(',', start), prelude.size());
        std::string piece(prelude.substr(start, comma - start));
        std::erase_if(piece, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
        if (!piece.empty()) {
            normalizeSelectorText(piece);
            texts.push_back(piece);
        }
        start = comma + 1;
    }
    return texts;
}

std::vector<std::string> readSelectorTexts(std::string_view prelude) {
    std::vector<std::string> texts;
    const std::optional<SelectorList> selectors = readSelectorList(prelude);
    for (const auto& selector : *selectors) texts.emplace_back(selector->text());
    return texts;
}

struct PreludeCase {
    const char* name;
    std::string prelude;
    std::vector<std::string> expected;
};

class SelectorShortcut : public testing::TestWithParam<PreludeCase> {};

TEST_P(SelectorShortcut, MatchesTheDefinition) {
    const PreludeCase& c = GetParam();
    EXPECT_EQ(readSelectorTexts(c.prelude), c.expected) << reader_test::printable(c.prelude);
    EXPECT_EQ(readSelectorTexts(c.prelude), definedSelectorTexts(c.prelude)) << reader_test::printable(c.prelude);
}

const std::string kLongName(300, 'a');

const PreludeCase kPreludeCases[] = {
    {"Plain", "h1", {"h1"}},
    {"OneSpace", " ", {" "}},
    {"OneControl", "\n", {}},
    {"OneCharacterPieces", "a,b, ,\t", {"a", "b", " "}},
    {"TwoSpacesGiveAnEmptyText", "  ,a", {"", "a"}},
    {"SpacesAtBothEnds", "  div p  ", {"div p"}},
    {"RunOfSpaces", "div    p", {"div p"}},
    {"CombinatorsLoseTheirSpaces", "ul  >  li + a", {"ul>li+a"}},
    {"CombinatorAtTheStart", "> a", {">a"}},
    {"CombinatorAtTheEnd", "a +", {"a+"}},
    {"TwoCombinators", "a > > b", {"a>>b"}},
    {"SpaceAfterCombinatorRun", "a >  b", {"a>b"}},
    {"TabInside", "div\tp", {"divp"}},
    {"NewlineAroundCombinator", "a\n>\nb", {"a>b"}},
    {"ControlBesideSpaces", "a \x01 b", {"a b"}},
    {"DeleteCharacter", "a\x7f.b", {"a.b"}},
    {"HighBytesArePlain", "\xc3\xa9t\xc3\xa9 >\xff", {"\xc3\xa9t\xc3\xa9>\xff"}},
    {"EmptyPieces", ",,a,,", {"a"}},
    {"LongPiece", kLongName + " > " + kLongName, {kLongName + ">" + kLongName}},
    {"LongPieceWithControl", kLongName + "\t> b", {kLongName + ">b"}},
    {"LongPieceOfSpaces", std::string(300, ' '), {""}},
};

INSTANTIATE_TEST_SUITE_P(Preludes, SelectorShortcut, testing::ValuesIn(kPreludeCases),
                         [](const testing::TestParamInfo<PreludeCase>& info) { return info.param.name; });

// One normalizing buffer and one list kept from prelude to prelude, as the
// reader keeps them: long pieces then short ones, many selectors then few,
// and the other way round, each give what a fresh buffer and list give.
TEST(SelectorShortcut, ABufferKeptAcrossPreludesChangesNothing) {
    std::vector<std::string> preludes;
    for (const PreludeCase& c : kPreludeCases) preludes.push_back(c.prelude);
    preludes.push_back(std::string(300, 'a') + " >  b, c");
    preludes.push_back("p");
    preludes.push_back(".x  .y ,  #z");
    preludes.push_back(std::string(20, 'q') + "  +  r");
    preludes.push_back("a, b, c, d, e, f, g, h, i, j, k, l");
    preludes.push_back("");
    preludes.push_back(",");
    std::string scratch;
    SelectorList kept;
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& prelude : preludes) {
            const bool read = readSelectorListInto(prelude, scratch, kept);
            const std::optional<SelectorList> fresh = readSelectorList(prelude);
            ASSERT_EQ(read, fresh.has_value());
            if (!read) {
                EXPECT_TRUE(kept.empty());
                continue;
            }
            ASSERT_EQ(kept.size(), fresh->size()) << reader_test::printable(prelude);
            for (std::size_t i = 0; i < kept.size(); ++i) {
                EXPECT_EQ(kept[i]->text(), (*fresh)[i]->text()) << reader_test::printable(prelude);
                EXPECT_EQ(kept[i]->kind(), (*fresh)[i]->kind());
            }
        }
        std::reverse(preludes.begin(), preludes.end());
    }
}

struct WordsCase {
    const char* name;
    std::string value;
    std::vector<std::string> expected;
};

class ValueWordsShortcut : public testing::TestWithParam<WordsCase> {};

TEST_P(ValueWordsShortcut, MatchesSplitWords) {
    const WordsCase& c = GetParam();
    const ValueWords words(c.value);
    const std::vector<std::string> seen(words.begin(), words.end());
    EXPECT_EQ(seen, c.expected) << reader_test::printable(c.value);
    EXPECT_EQ(splitWords(c.value), c.expected) << reader_test::printable(c.value);
}

std::string manyWords(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i == 0 ? "" : " ") + std::to_string(i) + "px";
    return text;
}

std::vector<std::string> manyWordList(int count) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(std::to_string(i) + "px");
    return words;
}

const std::string kLongWord(200, 'w');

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

INSTANTIATE_TEST_SUITE_P(Values, ValueWordsShortcut, testing::ValuesIn(kWordsCases),
                         [](const testing::TestParamInfo<WordsCase>& info) { return info.param.name; });

// Plain runs of a selector piece are copied eight bytes at a time: every
// byte the normalization looks at (space, combinator, control character,
// comma) and some plain ones, at every position of the first three words,
// in pieces of every length around the word size, alone and in pairs.
TEST(SelectorShortcutWords, EveryStopAtEveryPosition) {
    for (const char* stop : {" ", "  ", ">", "+", " > ", " + ", "+ ", " +", "> ", " >", "\t ", "\t", "\x01", "\x7F",
                             ",", "~", "\xE9", "a"}) {
        for (std::size_t length = 1; length <= 26; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                std::string prelude(length, 'x');
                prelude.insert(at, stop);
                EXPECT_EQ(readSelectorTexts(prelude), definedSelectorTexts(prelude)) << reader_test::printable(prelude);
                std::string twice = prelude;
                twice.insert(std::min(twice.size(), at + 9), stop);
                EXPECT_EQ(readSelectorTexts(twice), definedSelectorTexts(twice)) << reader_test::printable(twice);
            }
        }
    }
}

}  // namespace
}  // namespace cssfilter
