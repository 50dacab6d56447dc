// margin, padding, border-color, border-style, border-width, the one-side
// border shorthands and border: which longhands each value gives, in which
// order, and which words are passed over.
#include <gtest/gtest.h>

#include "reader/shorthand_handlers.h"
#include "shorthand_fixture.h"

namespace cssfilter {
namespace {

using shorthand_test::expand;
using shorthand_test::expectExpansions;
using shorthand_test::Handler;
using shorthand_test::Lines;

// Binds a side name to expandBorderSide, so that it has the two-argument shape the table rows and
// expand() call. The lambda keeps only a view of the name, so the characters must outlive the
// handler; the string literals passed in this file do.
Handler side(std::string_view name) {
    return [name](DeclarationEmitter& out, std::string_view value) { expandBorderSide(out, value, name); };
}

// The number of words decides both the sides and the order of the longhands. One or two words give
// top, bottom, right, left; three give top, right, left, bottom; four give top, right, bottom,
// left; none or five give nothing. Words are spread first and validated per longhand afterwards,
// so "1px 2" keeps top and bottom at 1px and loses only right and left, where the 2 is refused.
TEST(FourSidesExpansion, SpreadsOneToFourWordsInTheFixedOrder) {
    expectExpansions({
        {"margin", expandMargin, "1pt",
         {"margin-top: 1pt", "margin-bottom: 1pt", "margin-right: 1pt", "margin-left: 1pt"}},
        {"margin", expandMargin, "1pt 2pt",
         {"margin-top: 1pt", "margin-bottom: 1pt", "margin-right: 2pt", "margin-left: 2pt"}},
        {"padding", expandPadding, "1pt 2pt 3pt",
         {"padding-top: 1pt", "padding-right: 2pt", "padding-left: 2pt", "padding-bottom: 3pt"}},
        {"padding", expandPadding, "1pt 2pt 3pt 4pt",
         {"padding-top: 1pt", "padding-right: 2pt", "padding-bottom: 3pt", "padding-left: 4pt"}},
        {"margin", expandMargin, "1pt 2pt 3pt 4pt 5pt", {}},
        {"margin", expandMargin, "", {}},
        // Every word goes to the validator unchanged.
        {"margin", expandMargin, "0", {}},
        {"margin", expandMargin, "1px 2", {"margin-top: 1px", "margin-bottom: 1px"}},
        {"margin", expandMargin, "1PX", {"margin-top: 1PX", "margin-bottom: 1PX", "margin-right: 1PX",
                                         "margin-left: 1PX"}},
        {"margin", expandMargin, "1px  \t 2px ",
         {"margin-top: 1px", "margin-bottom: 1px", "margin-right: 2px", "margin-left: 2px"}},
        {"border-style", expandBorderStyle, "solid dotted",
         {"border-top-style: solid", "border-bottom-style: solid", "border-right-style: dotted",
          "border-left-style: dotted"}},
        {"border-width", expandBorderWidth, "thick",
         {"border-top-width: thick", "border-bottom-width: thick", "border-right-width: thick",
          "border-left-width: thick"}},
        {"border-color", expandBorderColor, "#ff0000 #00ff00",
         {"border-top-color: #ff0000", "border-bottom-color: #ff0000", "border-right-color: #00ff00",
          "border-left-color: #00ff00"}},
        {"border-color", expandBorderColor, "foo", {}},
        {"border-color", expandBorderColor, "rgb(1, 2, 3) red",
         {"border-top-color: rgb(1,2,3)", "border-bottom-color: rgb(1,2,3)", "border-right-color: red",
          "border-left-color: red"}},
    });
}

// A fifth word leaves no way to spread the value, so not even the first four are used, and all
// five are reported in the order written.
TEST(FourSidesExpansion, ReportsEveryWordOfTooLongAValue) {
    auto result = expand(expandPadding, "1pt 2pt 3pt 4pt 5pt");
    EXPECT_TRUE(result.declarations.empty());
    EXPECT_EQ(result.unusedWords, (Lines{"padding: 1pt", "padding: 2pt", "padding: 3pt", "padding: 4pt",
                                         "padding: 5pt"}));
    // The 2 was given to the right and left margins and refused there, which is a different
    // outcome from a word that found no place.
    EXPECT_TRUE(expand(expandMargin, "1pt 2").unusedWords.empty());  // rejected values are not unused words
}

// Words are handled one by one, so the longhands come out in the order of the words and a second
// width does not replace the first: "2px 3px" gives border-top-width twice. Width keywords become
// lengths here in any case (thin 2px, medium 4px, thick 6px), while border-width above keeps thick
// as written. A length with its unit in capitals is not taken, though margin accepts 1PX.
TEST(BorderSide, EachWordSetsWidthStyleOrColour) {
    expectExpansions({
        {"border-left", side("left"), "red 2px dashed",
         {"border-left-color: red", "border-left-width: 2px", "border-left-style: dashed"}},
        {"border-top", side("top"), "2px 3px", {"border-top-width: 2px", "border-top-width: 3px"}},
        {"border-top", side("top"), "thick", {"border-top-width: 6px"}},
        {"border-right", side("right"), "Thin MEDIUM", {"border-right-width: 2px", "border-right-width: 4px"}},
        {"border-bottom", side("bottom"), "SOLID #abc", {"border-bottom-style: SOLID", "border-bottom-color: #abc"}},
        {"border-bottom", side("bottom"), "RED", {"border-bottom-color: RED"}},
        {"border-top", side("top"), "2PX solid", {"border-top-style: solid"}},
        {"border-top", side("top"), "1px solid rgb(1, 2, 3)",
         {"border-top-width: 1px", "border-top-style: solid", "border-top-color: rgb(1,2,3)"}},
        {"border-top", side("top"), "none", {"border-top-style: none"}},
        {"border-top", side("top"), "", {}},
        {"border-top", side("top"), "transparent 0", {}},
    });
}

// Words that are neither width, style nor colour are reported without stopping the rest: solid
// between them is still used.
TEST(BorderSide, ReportsWordsThatFitNothing) {
    auto result = expand(side("right"), "2PX solid bogus");
    EXPECT_EQ(result.declarations, (Lines{"border-right-style: solid"}));
    EXPECT_EQ(result.unusedWords, (Lines{"border-right: 2PX", "border-right: bogus"}));
}

// Words are first sorted into three groups, and each group is then spread like a four-sides value.
// The output is therefore widths, styles, colours whatever the order written: "red solid 1px"
// gives the same as "1px solid red". A group of more than four words is lost alone, so five widths
// before solid still leave the four styles.
TEST(Border, SortsWordsIntoWidthsStylesAndColoursEachSpreadOnItsOwn) {
    // The sides stand in the order that one or two words produce: top, bottom, right, left. The
    // expected lists depend on it, since they are compared in sequence.
    const Lines fourWidths1px{"border-top-width: 1px", "border-bottom-width: 1px", "border-right-width: 1px",
                              "border-left-width: 1px"};
    const Lines fourSolid{"border-top-style: solid", "border-bottom-style: solid", "border-right-style: solid",
                          "border-left-style: solid"};
    const Lines fourRed{"border-top-color: red", "border-bottom-color: red", "border-right-color: red",
                        "border-left-color: red"};
    // Puts the groups one after another, so the order of the arguments is the order expected in
    // the output.
    auto join = [](std::initializer_list<Lines> groups) {
        Lines all;
        for (const Lines& group : groups) all.insert(all.end(), group.begin(), group.end());
        return all;
    };
    // In the "1px thin" row the keyword counts as a second width of 2px, so 1px goes to top and
    // bottom and 2px to right and left.
    expectExpansions({
        {"border", expandBorder, "1px solid red", join({fourWidths1px, fourSolid, fourRed})},
        {"border", expandBorder, "red solid 1px", join({fourWidths1px, fourSolid, fourRed})},
        {"border", expandBorder, "solid", fourSolid},
        {"border", expandBorder, "1px 2px 3px 4px 5px solid", fourSolid},
        {"border", expandBorder, "2PX solid", fourSolid},
        {"border", expandBorder, "thick",
         {"border-top-width: 6px", "border-bottom-width: 6px", "border-right-width: 6px",
          "border-left-width: 6px"}},
        // The width keyword joins the widths after the length before it.
        {"border", expandBorder, "1px thin",
         {"border-top-width: 1px", "border-bottom-width: 1px", "border-right-width: 2px",
          "border-left-width: 2px"}},
        {"border", expandBorder, "1px red blue",
         join({fourWidths1px,
               {"border-top-color: red", "border-bottom-color: red", "border-right-color: blue",
                "border-left-color: blue"}})},
        {"border", expandBorder, "", {}},
        {"border", expandBorder, "bogus", {}},
    });
}

// The word that fits no group comes first in the report although it was written last; the words of
// the overfull width group follow in their own order.
TEST(Border, ReportsUnplacedWordsAndOverfullGroups) {
    auto result = expand(expandBorder, "1px 2px 3px 4px 5px solid bogus");
    // The four declarations are solid on each side; the five widths add none.
    EXPECT_EQ(result.declarations.size(), 4u);
    EXPECT_EQ(result.unusedWords, (Lines{"border: bogus", "border: 1px", "border: 2px", "border: 3px",
                                         "border: 4px", "border: 5px"}));
}

}  // namespace
}  // namespace cssfilter
