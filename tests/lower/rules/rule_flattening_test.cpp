// The flat rules of small sheets: what each one shows of the source, where
// its text is its own, and what is left out, listed or not.
#include "lower/rules/rule_flattening.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lower/syntax/css_parser.h"

namespace cssfilter::lower {
namespace {

// Parses small sheets, flattens them, and checks the flat rules against the source text and the
// parse. The helper flatten keeps the parse, the flat rules and the dropped pieces together,
// because the rules show selectors in the source text and declarations in the parse. Small
// functions turn the results into plain strings for comparison, while isInside and a pointer
// comparison check whose memory is shown. Since this test accepts every declaration, an @supports
// block is dropped here for the form of its condition and not for a property.
bool readsEverything(const Declaration&) { return true; }

// The flat rules point into parsed, so the two must stay alive together.
struct Flattened {
    ParsedRules parsed;
    FlatRules flat;
    std::vector<DroppedPiece> dropped;
};

// The flat rules show `css`, which must outlive them.
Flattened flatten(const std::string& css, const LoweringOptions& options = {}) {
    // The parse is stored in the result first and flattened from there, as the flat rules point at
    // the declarations of this stored parse.
    Flattened result{parseStyleSheet(css), {}, {}};
    result.flat = flattenRules(result.parsed.rules, options, readsEverything, result.dropped);
    return result;
}

// Compares addresses and not characters, so an equal text elsewhere is not inside. The end may
// coincide with the end of the text.
bool isInside(std::string_view view, const std::string& text) {
    return view.data() >= text.data() && view.data() + view.size() <= text.data() + text.size();
}

std::vector<std::string> selectorsOf(const FlatRule& rule) {
    return std::vector<std::string>(rule.selectors.begin(), rule.selectors.end());
}

std::vector<std::string> selectorTextsOf(const FlatRules& flat) {
    std::vector<std::string> texts;
    for (const FlatRule& rule : flat.rules) texts.emplace_back(rule.selectorText);
    return texts;
}

std::vector<std::string> namesOf(const FlatRule& rule) {
    std::vector<std::string> names;
    for (const Declaration* declaration : rule.declarations) names.emplace_back(declaration->name);
    return names;
}

TEST(RuleFlattening, ATopLevelRuleShowsItsSelectorsInTheSource) {
    const std::string css = "h1,\n .title > b { color: red; margin: 0 }";
    const Flattened result = flatten(css);
    ASSERT_EQ(result.flat.rules.size(), 1u);
    const FlatRule& rule = result.flat.rules[0];
    // The line break and the space in the list survive: a top-level rule takes its text from the
    // source, while the single selectors below are trimmed views into it.
    EXPECT_EQ(rule.selectorText, "h1,\n .title > b");
    EXPECT_EQ(selectorsOf(rule), (std::vector<std::string>{"h1", ".title > b"}));
    EXPECT_TRUE(isInside(rule.selectorText, css));
    for (std::string_view selector : rule.selectors) EXPECT_TRUE(isInside(selector, css)) << selector;
    EXPECT_EQ(namesOf(rule), (std::vector<std::string>{"color", "margin"}));
}

TEST(RuleFlattening, ANestedRuleHasFullSelectorsOfItsOwnThatMoveWithTheRules) {
    const std::string css = ".a, .b { color: red; &:hover, i { color: blue } margin: 0 }";
    Flattened result = flatten(css);
    // Only the flat rules are moved out; result stays in scope and still holds the parse they
    // point into. The checks below read the selectors after the move, so views that went stale
    // with it would show.
    const FlatRules moved = std::move(result.flat);
    ASSERT_EQ(moved.rules.size(), 3u);
    EXPECT_EQ(moved.rules[0].selectorText, ".a, .b");
    EXPECT_EQ(namesOf(moved.rules[0]), (std::vector<std::string>{"color"}));
    // The two parents times the two nested selectors give four, with the parents in the outer
    // place. This text exists nowhere in the source, so the rules have to own it.
    EXPECT_EQ(moved.rules[1].selectorText, ".a:hover, .a i, .b:hover, .b i");
    EXPECT_EQ(selectorsOf(moved.rules[1]), (std::vector<std::string>{".a:hover", ".a i", ".b:hover", ".b i"}));
    EXPECT_FALSE(isInside(moved.rules[1].selectorText, css));
    EXPECT_EQ(namesOf(moved.rules[1]), (std::vector<std::string>{"color"}));
    // The declarations after the nested rule: a rule of their own, after it.
    EXPECT_EQ(moved.rules[2].selectorText, ".a, .b");
    EXPECT_EQ(namesOf(moved.rules[2]), (std::vector<std::string>{"margin"}));
}

// Nested rules cut a block's declarations into runs; a nested rule with no
// declarations makes no rule, and the runs show the parse's declarations.
TEST(RuleFlattening, EachRunOfDeclarationsIsARuleOfTheParsesOwnDeclarations) {
    const std::string css = "a { color: red; margin: 0; b { color: blue } padding: 0; c { } i { } top: 0 }";
    const Flattened result = flatten(css);
    // "b" separates margin from padding. The empty "c" and "i" make no rules of their own but
    // still end a run, so padding and top come out as two rules of "a".
    ASSERT_EQ(selectorTextsOf(result.flat), (std::vector<std::string>{"a", "a b", "a", "a"}));
    EXPECT_EQ(namesOf(result.flat.rules[0]), (std::vector<std::string>{"color", "margin"}));
    EXPECT_EQ(namesOf(result.flat.rules[1]), (std::vector<std::string>{"color"}));
    EXPECT_EQ(namesOf(result.flat.rules[2]), (std::vector<std::string>{"padding"}));
    EXPECT_EQ(namesOf(result.flat.rules[3]), (std::vector<std::string>{"top"}));
    const std::span<const Declaration> outer = result.parsed.rules[0].declarations;
    ASSERT_EQ(outer.size(), 4u);
    std::vector<const Declaration*> shown;
    // Flat rule 1 is "a b", whose declaration belongs to the nested rule and not to the outer
    // block.
    for (std::size_t i : {0u, 2u, 3u})
        for (const Declaration* declaration : result.flat.rules[i].declarations) shown.push_back(declaration);
    // Equal pointers, not equal names: the runs together show the outer block's four declarations
    // themselves, in order, without copies.
    EXPECT_EQ(shown, (std::vector<const Declaration*>{&outer[0], &outer[1], &outer[2], &outer[3]}));
}

TEST(RuleFlattening, AConditionalBlockInARuleAppliesToItsSelectorsJoined) {
    const std::string css = ".a,.b { color: red; @media print { margin: 0 } }";
    const Flattened result = flatten(css);
    // The outer rule keeps ".a,.b" as written, while the conditional block gets the selectors
    // joined anew as ".a, .b".
    ASSERT_EQ(selectorTextsOf(result.flat), (std::vector<std::string>{".a,.b", ".a, .b"}));
    EXPECT_EQ(selectorsOf(result.flat.rules[1]), (std::vector<std::string>{".a", ".b"}));
}

TEST(RuleFlattening, LayersComeInLayerOrderTheUnlayeredLast) {
    const std::string css = "@layer b, a; p { color: red } @layer a { i { color: red } } @layer b { b { color: red } }";
    const Flattened result = flatten(css);
    // The statement "@layer b, a" fixes the order, so b comes first although its block stands last
    // in the sheet. The unlayered "p" moves behind both.
    ASSERT_EQ(selectorTextsOf(result.flat), (std::vector<std::string>{"b", "i", "p"}));
    EXPECT_EQ(namesOf(result.flat.rules[0]), (std::vector<std::string>{"color"}));
}

// One of every piece the flattening leaves out.
const char kEveryDrop[] =
    "{ color: red }\n"
    "@-webkit-keyframes x { from { color: red } }\n"
    "@media screen { a { color: red } }\n"
    "@media print;\n"
    "@supports (display: grid) and selector(a) { b { color: red } }\n"
    "@Font-Face { font-family: X }\n"
    "@layer a, b { i { color: red } }\n"
    "@media print { color: red }\n"
    "div { .x& { color: red } }\n";

// Each line of kEveryDrop gives one piece, and they come in source order. The piece's text keeps
// the letter case of the source, as in "@Font-Face", while the reason names the at-rule in lower
// case. A rule shows its prelude with a shortened block; a block at-rule shows its prelude alone.
TEST(RuleFlattening, WhatIsLeftOutIsListedWithItsReason) {
    const std::string css = kEveryDrop;
    const Flattened result = flatten(css);
    std::vector<std::pair<std::string, std::string>> drops;
    for (const DroppedPiece& piece : result.dropped) drops.emplace_back(piece.what, piece.reason);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"{ … }", "a rule without a selector"},
        {"@-webkit-keyframes x", "a vendor-prefixed at-rule"},
        {"@media screen", "the query does not match print on this page"},
        {"@media print", "@media without a block"},
        {"@supports (display: grid) and selector(a)", "the condition asks for what the filter does not read"},
        {"@Font-Face", "@font-face is not read by the filter"},
        {"@layer a, b", "a layer block with more than one name"},
        {"color: red", "a declaration outside any style rule"},
        {".x& { … }", "the parent selector \"div\" cannot join \".x&\" without :is()"},
    };
    EXPECT_EQ(drops, expected);
}

// A top-level prelude runs on over ";" and "}" and takes at-rules in; none
// of that is a selector, and kept as one it would read back as other rules.
TEST(RuleFlattening, APreludeHoldingAnAtRuleOrABlockEndIsNoSelector) {
    // The byte order mark in the middle of the sheet is not white space, so it opens a prelude
    // that takes in both @media up to the next "{". "b; c" and "d } e" run on in the same way. The
    // last rule has the same characters inside a quoted string, where they are harmless, and
    // stays.
    const std::string css =
        "i { color: red }\xEF\xBB\xBF\n@media x: y;\n}\n@media screen .a { color: red }\n"
        "b; c { color: blue }\n"
        "d } e { color: green }\n"
        "f:is(g, h), [title='@;}'] { color: gray }";
    const Flattened result = flatten(css);
    EXPECT_EQ(selectorTextsOf(result.flat), (std::vector<std::string>{"i", "f:is(g, h), [title='@;}']"}));
    std::vector<std::string> reasons;
    for (const DroppedPiece& piece : result.dropped) reasons.push_back(piece.reason);
    // Three copies of one reason, for the three preludes that run on.
    EXPECT_EQ(reasons, std::vector<std::string>(3, "a selector with an at-rule, \";\" or \"}\" in it"));
}

TEST(RuleFlattening, TheMediumNamedInTheReasonIsTheOneLoweredFor) {
    LoweringOptions screen;
    // The same query matches for print, the medium used when none is set, so the drop and its
    // reason both follow from this line.
    screen.medium = Medium::Screen;
    const std::string css = "@media print { a { color: red } }";
    const Flattened result = flatten(css, screen);
    ASSERT_EQ(result.dropped.size(), 1u);
    EXPECT_EQ(result.dropped[0].reason, "the query does not match screen on this page");
}

TEST(RuleFlattening, WithoutAListNothingIsListedAndTheRulesAreTheSame) {
    // The extra rule makes sure that nested rules are among those compared, next to the drops.
    const std::string css = std::string(kEveryDrop) + "p { color: red; b { color: blue } }";
    LoweringOptions unlisted;
    unlisted.listsDropped = false;
    const Flattened listed = flatten(css);
    const Flattened quiet = flatten(css, unlisted);
    // Without this check an empty list on the quiet side would prove nothing.
    EXPECT_FALSE(listed.dropped.empty());
    EXPECT_TRUE(quiet.dropped.empty());
    // Has to stop the test on a difference, because the loop below indexes both lists by the size
    // of one.
    ASSERT_EQ(selectorTextsOf(quiet.flat), selectorTextsOf(listed.flat));
    for (std::size_t i = 0; i < quiet.flat.rules.size(); ++i)
        EXPECT_EQ(namesOf(quiet.flat.rules[i]), namesOf(listed.flat.rules[i]));
}

}  // namespace
}  // namespace cssfilter::lower
