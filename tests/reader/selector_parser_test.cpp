// Selector texts: how a prelude is cut into selectors, how each text is
// normalized (the importer matches these texts exactly) and which kind each
// becomes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <random>
#include <algorithm>
#include <optional>
#include <vector>

#include "model/selector.h"
#include "reader/selector_parser.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

// Table rows and generated inputs drive normalizeSelectorText, parseSelectorList and
// parseSelector, with results compared as plain text plus a kind number. Two slower models back
// the tables: referenceNormalization restates the white space rules on its own, and
// definedSelectorTexts restates how a prelude is cut and which characters are dropped. The second
// model calls normalizeSelectorText itself, so it can only vouch for the cutting. The white space
// rules rest on the first model and on the literal expectations.
struct NormalizeCase {
    const char* name;
    const char* text;
    const char* expected;
};

class NormalizeSelectorText : public testing::TestWithParam<NormalizeCase> {};

// The text is normalized in place, so the failure message prints the parameter again to show the
// input as it was.
TEST_P(NormalizeSelectorText, Gives) {
    std::string text = GetParam().text;
    normalizeSelectorText(text);
    EXPECT_EQ(text, GetParam().expected) << reader_test::printable(GetParam().text);
}

// A lone white space character stays, but two are trimmed to nothing, because texts of one
// character are left alone. The literal with high bytes is split before "b" because a hex escape
// would otherwise take that letter as another digit.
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

// The name column becomes part of the test name, so it must be unique within the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeSelectorText, testing::ValuesIn(kNormalizeCases),
                         [](const testing::TestParamInfo<NormalizeCase>& info) { return std::string(info.param.name); });

// An empty selector still adds its kind, as in "(1),a(1)", so a non-empty out is a reliable sign
// that a comma is due.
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
    ASSERT_TRUE(list);
    EXPECT_EQ(renderList(*list), GetParam().expected);
}

// The number in brackets is the kind: 1 simple, 2 wildcard, 3 dot, 4 hash. A dot anywhere decides
// before a hash, so "a#x.y" is 3. Nothing between two commas gives no selector, while a piece of
// two spaces gives one with empty text, since it was not empty before normalization.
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

// No list at all differs from the list without selectors that a single comma gives.
TEST(ParseSelectorList, EmptyPreludeGivesNone) { EXPECT_FALSE(parseSelectorList("")); }

// The parts behind a dot or hash selector's text: split at the first
// separator, the rest kept whole.
TEST(ParseSelector, SplitsAtTheFirstSeparator) {
    // The dot is looked for first, so the hash before it stays in the name and later dots stay in
    // the class name.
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

// The dot alone decides the kind; nothing needs to follow it.
TEST(ParseSelector, ClassAtTheEndMayBeEmpty) {
    auto selector = parseSelector("p.");
    EXPECT_EQ(selector->kind(), 3);
    EXPECT_EQ(selector->text(), "p.");
}

// Only a text that is exactly one asterisk becomes the wildcard kind.
TEST(ParseSelector, TwoAsterisksAreSimple) {
    auto selector = parseSelector("**");
    EXPECT_EQ(selector->kind(), 1);
}

// Selector normalization in one pass against its three rules applied one
// after the other, on generated pieces full of white space and combinators.
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Trim; shorten runs to their first character; then remove the white space
// before each combinator and the white space after it unless that is the
// last character.
std::string referenceNormalization(std::string text) {
    // Without this early return the trim below would turn a single space into an empty text.
    if (text.size() < 2) return text;
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first])) ++first;
    // The bound at first keeps a text of nothing but white space from being scanned twice; it ends
    // as an empty range.
    std::size_t end = text.size();
    while (end > first && isSpace(text[end - 1])) --end;
    text = text.substr(first, end - first);

    std::string shortened;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The look back is into the unshortened text, so each run keeps just its first character:
        // tab, space, tab becomes one tab.
        if (isSpace(text[i]) && i > 0 && isSpace(text[i - 1])) continue;
        shortened += text[i];
    }
    text = shortened;

    // Runs are already single characters here, so one erase on each side of a combinator is
    // enough. For "a > > b" the first combinator gives "a>> b" and the second "a>>b".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '>' && text[i] != '+') continue;
        if (i > 0 && isSpace(text[i - 1])) {
            text.erase(i - 1, 1);
            // The erase moved the combinator one place left; the index follows it so that the
            // check below looks at the character right after it.
            --i;
        }
        if (i + 1 < text.size() && isSpace(text[i + 1]) && i + 1 != text.size() - 1) text.erase(i + 1, 1);
    }
    return text;
}

TEST(SelectorNormalizationAgainstReference, GeneratedPieces) {
    const char* const pieces[] = {" ", "  ", "\t", "\n", ">", "+", " > ", " + ", "a", "ul", ".x", "#y", "*", "~"};
    // The fixed seed makes the engine give the same texts on each run, so a failure can be
    // repeated.
    std::mt19937 random(99);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Zero to eleven pieces, so empty and one-character texts come up too.
        const std::size_t count = random() % 12;
        for (std::size_t j = 0; j < count; ++j) text += pieces[random() % std::size(pieces)];
        std::string normalized = text;
        normalizeSelectorText(normalized);
        ASSERT_EQ(normalized, referenceNormalization(text)) << reader_test::printable(text);
    }
}

// Preludes cut into selector texts, against the definition: each piece
// loses its control characters, then normalizeSelectorText: control
// characters, spaces at either end, combinators, long pieces.
// The selector texts of a prelude as the definition gives them.
std::vector<std::string> definedSelectorTexts(std::string_view prelude) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    // Equality lets the empty piece after a trailing comma through; the step past the end then
    // stops the loop.
    while (start <= prelude.size()) {
        const std::size_t comma = std::min(prelude.find(',', start), prelude.size());
        std::string piece(prelude.substr(start, comma - start));
        // The cast matters where char is signed: a byte such as 0xE9 would be negative and be
        // erased as a control character.
        std::erase_if(piece, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
        // Emptiness is judged after control characters go but before normalization: a tab alone
        // gives no text, two spaces give an empty one.
        if (!piece.empty()) {
            normalizeSelectorText(piece);
            texts.push_back(piece);
        }
        start = comma + 1;
    }
    return texts;
}

// The prelude must not be empty, because parseSelectorList gives no list for that. The texts are
// copied, so they outlive the selectors.
std::vector<std::string> readSelectorTexts(std::string_view prelude) {
    std::vector<std::string> texts;
    const std::optional<SelectorList> selectors = parseSelectorList(prelude);
    for (const auto& selector : *selectors) texts.emplace_back(selector->text());
    return texts;
}

struct PreludeCase {
    const char* name;
    std::string prelude;
    std::vector<std::string> expected;
};

class SelectorPieces : public testing::TestWithParam<PreludeCase> {};

// The literal expectation also catches a normalization mistake that both sides of the second
// comparison would share.
TEST_P(SelectorPieces, MatchesTheDefinition) {
    const PreludeCase& c = GetParam();
    EXPECT_EQ(readSelectorTexts(c.prelude), c.expected) << reader_test::printable(c.prelude);
    EXPECT_EQ(readSelectorTexts(c.prelude), definedSelectorTexts(c.prelude)) << reader_test::printable(c.prelude);
}

const std::string kLongName(300, 'a');

// Control characters go before normalization, so a tab joins its neighbours here ("div\tp" gives
// "divp"), although normalizeSelectorText alone would keep it.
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

INSTANTIATE_TEST_SUITE_P(Preludes, SelectorPieces, testing::ValuesIn(kPreludeCases),
                         [](const testing::TestParamInfo<PreludeCase>& info) { return info.param.name; });

// Every byte the normalization looks at (space, combinator, control
// character, comma) and some plain ones, at every position of pieces of
// many lengths, alone and in pairs.
TEST(SelectorPieces, EveryStopAtEveryPosition) {
    for (const char* stop : {" ", "  ", ">", "+", " > ", " + ", "+ ", " +", "> ", " >", "\t ", "\t", "\x01", "\x7F",
                             ",", "~", "\xE9", "a"}) {
        for (std::size_t length = 1; length <= 26; ++length) {
            // The last position, equal to the length, puts the stop at the very end.
            for (std::size_t at = 0; at <= length; ++at) {
                std::string prelude(length, 'x');
                prelude.insert(at, stop);
                EXPECT_EQ(readSelectorTexts(prelude), definedSelectorTexts(prelude)) << reader_test::printable(prelude);
                std::string twice = prelude;
                // The second stop goes in nine bytes after the start of the first, or at the end
                // if the text is shorter, which keeps insert within range. With four plain
                // characters and ">" at position 4, the pair ends up side by side as "xxxx>>".
                twice.insert(std::min(twice.size(), at + 9), stop);
                EXPECT_EQ(readSelectorTexts(twice), definedSelectorTexts(twice)) << reader_test::printable(twice);
            }
        }
    }
}

}  // namespace
}  // namespace cssfilter
