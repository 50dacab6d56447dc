// list-style: marker position and type from keywords written in lower
// case, the image from a url( word (which the validator then drops).
#include <gtest/gtest.h>

#include "reader/shorthand_handlers.h"
#include "shorthand_fixture.h"

namespace cssfilter {
namespace {

using shorthand_test::expand;
using shorthand_test::expectExpansions;
using shorthand_test::Lines;

// Runs the list-style handler on value text and checks the declarations it leaves and the words it
// reports as unused. Each known word yields its own declaration in word order, so two types in one
// value both come out, georgian before armenian. Matching is by exact case, and Square, none and
// hebrew give no declaration.
TEST(ListStyleShorthand, KeepsPositionAndTypeInWordOrder) {
    expectExpansions({
        {"list-style", expandListStyle, "square inside", {"list-style-type: square", "list-style-position: inside"}},
        {"list-style", expandListStyle, "outside decimal-leading-zero",
         {"list-style-position: outside", "list-style-type: decimal-leading-zero"}},
        {"list-style", expandListStyle, "georgian armenian", {"list-style-type: georgian", "list-style-type: armenian"}},
        {"list-style", expandListStyle, "Square", {}},
        {"list-style", expandListStyle, "none", {}},
        {"list-style", expandListStyle, "hebrew katakana", {}},
        {"list-style", expandListStyle, "url(a.png) disc", {"list-style-type: disc"}},
        {"list-style", expandListStyle, "", {}},
    });
}

// The url( word leaves no declaration yet is not reported either, because the handler did use it
// for the image. An unknown word does not stop the scan: circle, the last word, is still found.
TEST(ListStyleShorthand, ReportsUnknownWordsButNotTheImage) {
    auto result = expand(expandListStyle, "none url(a.png) Square circle");
    EXPECT_EQ(result.declarations, (Lines{"list-style-type: circle"}));
    EXPECT_EQ(result.unusedWords, (Lines{"list-style: none", "list-style: Square"}));
}

}  // namespace
}  // namespace cssfilter
