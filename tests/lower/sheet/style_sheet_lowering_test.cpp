// The structure of a lowered sheet: small sheets and the text they lower to,
// for print on the default page (6.5in wide) unless a case says otherwise.
#include "lower/sheet/style_sheet_lowering.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/corpus_files.h"

namespace cssfilter::lower {
namespace {

// Lowers whole sheets with lowerStyleSheet and compares the written text exactly, then checks the
// list of dropped pieces. The table holds one small sheet per behaviour: at-rules, nesting,
// !important, custom properties and root font size. The later tests look at where a dropped piece
// is placed and why it was dropped, through the helper dropsOf, and at the options that change the
// result, such as page width and medium. The last one lowers a real framework sheet to show that
// listing the drops does not change the output.
struct Case {
    // Ends up in the gtest name, so it has to be unique in the table and made of letters, digits
    // or underscores.
    const char* name;
    const char* css;
    // The whole output, blank lines and final line break included; "" when nothing of the sheet is
    // left.
    const char* lowered;
    // Comes last with a default, so a row names a medium only when it is not print.
    Medium medium = Medium::Print;
};

// The default page is 6.5in times 96, or 624px: it meets "min-width: 400px" and "500px <= width <=
// 700px" but not "max-width: 600px". Lengths that need working out come in points at 0.75 per px,
// so with a root size of 20px, 1rem is 15pt. A root of 62.5% is 10px of the initial 16px, and 2rem
// is 20px, again 15pt. With a font-size of 20pt from var(--s), calc(1em + 1pt) gives 21pt.
// Sublayers x.y and x.z are written before the rules of x itself.
const Case kCases[] = {
    {"PlainRuleKeepsItsSelectorAsWritten", "h1,\n.title  > b { color: red }", "h1,\n.title  > b {\n  color: red;\n}\n"},
    {"EmptyRuleIsLeftOut", "p {} b { color: red; x: y }", "b {\n  color: red;\n}\n"},
    {"RulesAreSeparatedByAnEmptyLine", "a { color: red } b { color: blue }",
     "a {\n  color: red;\n}\n\nb {\n  color: blue;\n}\n"},
    // @media
    {"MatchingMediaIsUnwrappedInPlace", "a { color: red } @media print { b { color: blue } } c { color: green }",
     "a {\n  color: red;\n}\n\nb {\n  color: blue;\n}\n\nc {\n  color: green;\n}\n"},
    {"OtherMediumIsDropped", "@media screen { b { color: blue } }", ""},
    {"ScreenMediumReadsScreen", "@media screen { b { color: blue } } @media print { i { color: red } }",
     "b {\n  color: blue;\n}\n", Medium::Screen},
    {"MinWidthBelowThePageMatches", "@media (min-width: 400px) { a { color: red } } @media (min-width: 700px) { b { color: red } }",
     "a {\n  color: red;\n}\n"},  // 6.5in is 624px
    {"MaxWidth", "@media (max-width: 600px) { a { color: red } } @media (max-width: 6.5in) { b { color: red } }",
     "b {\n  color: red;\n}\n"},
    {"RangeSyntax", "@media (width >= 600px) { a { color: red } } @media (400px < width < 600px) { b { color: red } }"
                    " @media (500px <= width <= 700px) { i { color: red } }",
     "a {\n  color: red;\n}\n\ni {\n  color: red;\n}\n"},
    {"OrientationIsPortrait", "@media (orientation: portrait) { a { color: red } } @media (orientation: landscape) { b { color: red } }",
     "a {\n  color: red;\n}\n"},
    {"PreferencesAtTheirInitialValues",
     "@media (prefers-reduced-motion: reduce) { a { color: red } } @media (prefers-color-scheme: dark) { b { color: red } }"
     " @media (prefers-reduced-motion: no-preference) { i { color: red } }",
     "i {\n  color: red;\n}\n"},
    {"NotOnlyAndLists",
     "@media not print { a { color: red } } @media only print and (min-width: 1px) { b { color: red } }"
     " @media screen, print { i { color: red } } @media not screen and (color) { u { color: red } }",
     "b {\n  color: red;\n}\n\ni {\n  color: red;\n}\n\nu {\n  color: red;\n}\n"},
    {"UnknownFeatureMatchesNothing", "@media (-webkit-min-device-pixel-ratio: 2) { a { color: red } } @media (foo) { b { color: red } }", ""},
    {"HoverOnPaperIsNone", "@media (hover: hover) { a { color: red } } @media (hover: none) { b { color: red } }",
     "b {\n  color: red;\n}\n"},
    {"EmsInQueriesAreTheBrowsersSixteenPixels",
     "@media (min-width: 39em) { a { color: red } } @media (min-width: 40em) { b { color: red } }",
     "a {\n  color: red;\n}\n"},  // 624px lies between 39em and 40em
    {"ResolutionAndColourFeatures",
     "@media (min-resolution: 2dppx) { a { color: red } } @media (max-resolution: 96dpi) { b { color: red } }"
     " @media (monochrome) { i { color: red } } @media (color) { u { color: red } }",
     "b {\n  color: red;\n}\n\nu {\n  color: red;\n}\n"},
    {"AMalformedQueryLeavesTheOthersOfItsList", "@media (min-width: ), print { a { color: red } }",
     "a {\n  color: red;\n}\n"},
    {"OrBetweenConditions", "@media (max-width: 100px) or (orientation: portrait) { a { color: red } }",
     "a {\n  color: red;\n}\n"},
    // @supports
    {"SupportsOfReadDeclarationsIsKept", "@supports (color: red) and (margin: 0) { a { color: red } }",
     "a {\n  color: red;\n}\n"},
    {"SupportsOfUnreadDeclarationIsDropped",
     "@supports (display: grid) and (gap: 1px) { a { color: red } } @supports not (color: red) { b { color: red } }"
     " @supports selector(:has(a)) { i { color: red } }",
     ""},
    {"SupportsWithOrNamingAnUnreadDeclaration", "@supports (color: red) or (gap: 1px) { a { color: red } }",
     ""},  // the filter reads no gap
    {"SupportsInsideARuleAppliesToIt", ".b { @supports (margin: 0) { color: red } }", ".b {\n  color: red;\n}\n"},
    // @layer
    {"LayersInLayerOrderUnlayeredLast",
     "@layer base, theme; a { color: red } @layer theme { b { color: blue } } @layer base { i { color: green } }",
     "i {\n  color: green;\n}\n\nb {\n  color: blue;\n}\n\na {\n  color: red;\n}\n"},
    {"SublayersBeforeTheirLayer", "@layer x { a { color: red } @layer y { b { color: red } } } @layer x.z { i { color: red } }",
     "b {\n  color: red;\n}\n\ni {\n  color: red;\n}\n\na {\n  color: red;\n}\n"},
    {"AnonymousLayersEachTheirOwn", "@layer { a { color: red } } b { color: red } @layer { i { color: red } }",
     "a {\n  color: red;\n}\n\ni {\n  color: red;\n}\n\nb {\n  color: red;\n}\n"},
    // other at-rules
    {"OtherAtRulesAreDropped",
     "@import url(x.css); @font-face { font-family: X } @keyframes k { from { color: red } } @page { margin: 1in }"
     " @-moz-document url-prefix() { a { color: red } } @container (min-width: 1px) { b { color: red } } i { color: red }",
     "i {\n  color: red;\n}\n"},
    // nesting
    {"NestedRulesAreFlattened", ".a { color: red; & b { color: blue } .c & { color: green } &:hover { color: gray } }",
     ".a {\n  color: red;\n}\n\n.a b {\n  color: blue;\n}\n\n.c .a {\n  color: green;\n}\n\n.a:hover {\n  color: gray;\n}\n"},
    {"NestingWithoutAmpersandIsADescendant", ".a { b { color: blue } > i { color: red } }",
     ".a b {\n  color: blue;\n}\n\n.a > i {\n  color: red;\n}\n"},
    {"SelectorListsAreMultipliedOut", ".a, .b { & .c, .d & { color: red } }",
     ".a .c, .d .a, .b .c, .d .b {\n  color: red;\n}\n"},
    {"DeclarationsAfterANestedRuleFollowIt", ".a { color: red; b { color: blue } margin: 0 }",
     ".a {\n  color: red;\n}\n\n.a b {\n  color: blue;\n}\n\n.a {\n  margin: 0pt;\n}\n"},
    {"NestedMediaAppliesToTheParent", ".a { color: red; @media print { color: blue; b { color: green } } }",
     ".a {\n  color: red;\n}\n\n.a {\n  color: blue;\n}\n\n.a b {\n  color: green;\n}\n"},
    {"DeeperNesting", "a { b { c { color: red } } }", "a b c {\n  color: red;\n}\n"},
    {"CompoundAfterATypeNeedsIs", "div { color: red; .x& { color: red } }", "div {\n  color: red;\n}\n"},
    {"AmpersandInsideAFunctionalPseudoClass", ".a { :not(&) > b { color: red } }",
     ":not(.a) > b {\n  color: red;\n}\n"},
    {"NestedRuleInsideMatchingMediaInsideALayer", "@layer x { @media print { .a { & b { color: red } } } }",
     ".a b {\n  color: red;\n}\n"},
    // !important
    {"ImportantWinsOverALaterDeclaration",
     "a { color: red !important } a { color: blue; margin: 0 } a { color: green !important }",
     "a {\n  color: red !important;\n}\n\na {\n  margin: 0pt;\n}\n\na {\n  color: green !important;\n}\n"},
    {"ImportantIsPerSelectorText", "a { color: red !important } b, a { color: blue }",
     "a {\n  color: red !important;\n}\n\nb, a {\n  color: blue;\n}\n"},
    // custom properties and the root font size
    {"RootCustomPropertiesLastWins", ":root { --c: red } a { color: var(--c) } html { --c: blue }",
     "a {\n  color: blue;\n}\n"},
    {"CustomPropertiesPerSelector", ":root { --w: 1pt } .a { --w: 2pt; margin-top: var(--w) } .b { margin-top: var(--w) }",
     ".a {\n  margin-top: 2pt;\n}\n\n.b {\n  margin-top: 1pt;\n}\n"},
    {"CustomPropertiesFromEachSelectorOfAList", ".a, .b { --w: 2pt } @media print { .b { margin-top: var(--w) } }",
     ".b {\n  margin-top: 2pt;\n}\n"},
    {"CustomPropertiesPerSelectorInAnyLetterCaseAndEscaped",
     ":root { --w: 1pt } .a { --w: 2pt } .a { margin-top: VAR(--w) } .a { margin-bottom: v\\61r(--w) }",
     ".a {\n  margin-top: 2pt;\n}\n\n.a {\n  margin-bottom: 2pt;\n}\n"},
    {"CustomPropertiesOfTheSelectorInTheRulesColorAndFontSize",
     ":root { --c: red; --s: 10pt } .a { --c: blue; --s: 20pt }\n"
     ".a { font-size: var(--s); color: var(--c); border-top-color: currentcolor; margin-top: calc(1em + 1pt) }",
     ".a {\n  font-size: 20pt;\n  color: blue;\n  border-top-color: blue;\n  margin-top: 21pt;\n}\n"},
    {"RootFontSizeFromHtml", "html { font-size: 20px } a { margin-top: 1rem }",
     "html {\n  font-size: 20px;\n}\n\na {\n  margin-top: 15pt;\n}\n"},
    {"RootFontSizeInPercent", ":root { font-size: 62.5% } a { margin-top: 2rem }",
     ":root {\n  font-size: 62.5%;\n}\n\na {\n  margin-top: 15pt;\n}\n"},
    {"RootFontSizeDefault", "a { margin-top: 1rem }", "a {\n  margin-top: 12pt;\n}\n"},
    // reading
    {"ByteOrderMarkAndComments", "\xEF\xBB\xBF/* x */ a { /* y */ color: red }", "a {\n  color: red;\n}\n"},
    {"BraceInAStringEndsNothing", "a { content: \"}\"; color: red } b { color: blue }",
     "a {\n  color: red;\n}\n\nb {\n  color: blue;\n}\n"},
};

class StyleSheetLoweringTest : public testing::TestWithParam<Case> {};

// Only the text is compared here; the pieces left out of these sheets are checked in the tests
// further down.
TEST_P(StyleSheetLoweringTest, LowersTo) {
    const Case& c = GetParam();
    LoweringOptions options;
    // The one option a row can change; the page width stays at its default, on which the width
    // queries of the table count.
    options.medium = c.medium;
    LoweringResult result = lowerStyleSheet(c.css, options);
    EXPECT_EQ(result.css, c.lowered) << c.css;
}

INSTANTIATE_TEST_SUITE_P(Sheets, StyleSheetLoweringTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A dropped piece reduced to plain values, so that it can outlive the lowering it came from.
struct Drop {
    std::uint32_t line;
    std::uint32_t column;
    std::string what;
    std::string reason;
};

std::vector<Drop> dropsOf(const std::string& css, const LoweringOptions& options = {}) {
    std::vector<Drop> drops;
    // The result of the lowering is a temporary that lives until the loop ends, since the loop
    // holds on to a member of it. Nothing may point into it afterwards, which is why Drop has
    // strings of its own.
    for (const DroppedPiece& piece : lowerStyleSheet(css, options).dropped)
        drops.push_back({piece.position.line, piece.position.column, piece.what, piece.reason});
    return drops;
}

TEST(StyleSheetLoweringDrops, EachDroppedPieceHasItsPlaceInTheOriginalAndAReason) {
    std::string css =
        "@media screen {\n"
        "  a { color: red }\n"
        "}\n"
        "b { color red; color: blue }\n"
        "@font-face { font-family: X }\n"
        "i { color: red !important;\n"
        "    color: blue }\n"
        "div { .x& { color: red } }\n";
    std::vector<Drop> drops = dropsOf(css);
    // The checks below index up to 4, so a shorter list has to stop the test. Five also means that
    // the rule inside the dropped @media screen is not listed again for itself.
    ASSERT_EQ(drops.size(), 5u);
    EXPECT_EQ(drops[0].line, 1u);
    // Lines and columns both count from 1.
    EXPECT_EQ(drops[0].column, 1u);
    EXPECT_EQ(drops[0].what, "@media screen");
    EXPECT_EQ(drops[0].reason, "the query does not match print on this page");
    EXPECT_EQ(drops[1].line, 4u);
    // The declaration without a colon starts behind "b { ", four characters in. It is dropped
    // alone: "color: blue" in the same block is not listed.
    EXPECT_EQ(drops[1].column, 5u);
    EXPECT_EQ(drops[1].what, "color red");
    EXPECT_EQ(drops[2].line, 5u);
    EXPECT_EQ(drops[2].what, "@font-face");
    EXPECT_EQ(drops[2].reason, "@font-face is not read by the filter");
    EXPECT_EQ(drops[3].line, 7u);
    EXPECT_EQ(drops[3].column, 5u);
    EXPECT_EQ(drops[3].what, "color: blue");
    EXPECT_EQ(drops[3].reason, "an earlier !important declaration of color wins");
    EXPECT_EQ(drops[4].line, 8u);
    // Points at the nested ".x&" and not at the "div" around it, which has six characters in front
    // of it on the line.
    EXPECT_EQ(drops[4].column, 7u);
}

// Layers put the rules out of source order; what is left out of them is
// listed in source order all the same.
TEST(StyleSheetLoweringDrops, ThePiecesOfRulesThatLayersReorderAreListedInSourceOrder) {
    const std::string css =
        "@layer b, a;\n"
        "@layer a { p { margin: 1vq; color: red !important } }\n"
        "@layer b { i { margin: 2vq } p { color: blue } }\n"
        "@font-face { font-family: X }\n";
    const std::vector<Drop> drops = dropsOf(css);
    std::vector<std::pair<std::uint32_t, std::string>> places;
    for (const Drop& drop : drops) places.emplace_back(drop.line, drop.what);
    // "color: blue" is not among them: in layer order it comes before the important red, and an
    // earlier plain declaration stays.
    const std::vector<std::pair<std::uint32_t, std::string>> expected = {
        {2, "margin: 1vq"}, {3, "margin: 2vq"}, {4, "@font-face"}};
    EXPECT_EQ(places, expected);
}

TEST(StyleSheetLoweringDrops, DeclarationsOutsideAnyRuleAreDropped) {
    std::vector<Drop> drops = dropsOf("@media print { color: red; a { color: blue } }");
    // One piece only, so the rule "a" next to the stray declaration in the same block is read as
    // usual.
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].what, "color: red");
    EXPECT_EQ(drops[0].reason, "a declaration outside any style rule");
}

TEST(StyleSheetLowering, PageWidthDecidesWidthQueries) {
    LoweringOptions options;
    // The queries name no medium, so the page width alone decides between them.
    options.medium = Medium::Screen;
    // 1200px given in points, which makes 900. That lies above the 992px of the first query and
    // below the 1400px of the second, so only "a" is kept; on the default page of 624px neither
    // would match.
    options.pageWidthPt = 1200 * 0.75;
    std::string css = "@media (min-width: 992px) { a { color: red } } @media (min-width: 1400px) { b { color: red } }";
    EXPECT_EQ(lowerStyleSheet(css, options).css, "a {\n  color: red;\n}\n");
}

// Without a list of the pieces left out the lowering describes none of
// them; what it writes stays the same, for both media.
TEST(StyleSheetLowering, TheTextIsTheSameWhetherOrNotWhatIsLeftOutIsListed) {
    // Brings the text of the sheet into scope as the variable bootstrap, so it has to stand ahead
    // of the loop that lowers it for both media.
    CSSFILTER_READ_CORPUS_OR_SKIP(bootstrap, "bootstrap/dist/css/bootstrap.css");
    for (Medium medium : {Medium::Print, Medium::Screen}) {
        LoweringOptions listed;
        listed.medium = medium;
        // Copied after the medium is set, so the two sets of options differ in listsDropped and
        // nothing else.
        LoweringOptions unlisted = listed;
        unlisted.listsDropped = false;
        const LoweringResult withList = lowerStyleSheet(bootstrap, listed);
        const LoweringResult withoutList = lowerStyleSheet(bootstrap, unlisted);
        // Makes sure the sheet really has something to leave out for this medium; otherwise the
        // two runs would agree without showing anything.
        EXPECT_FALSE(withList.dropped.empty());
        EXPECT_TRUE(withoutList.dropped.empty());
        // The rules are compared as well as the text, so a difference in the result's structure
        // would also be found.
        EXPECT_EQ(withoutList.rules, withList.rules);
        EXPECT_EQ(withoutList.css, withList.css);
    }
}

}  // namespace
}  // namespace cssfilter::lower
