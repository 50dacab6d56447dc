// background: only the first colour word survives, as background-color.
#include <gtest/gtest.h>

#include "reader/shorthand_handlers.h"
#include "shorthand_fixture.h"

namespace cssfilter {
namespace {

using shorthand_test::expand;
using shorthand_test::expectExpansions;
using shorthand_test::Lines;

// Each row gives a property name, its handler, a value and the declarations expected from it. The
// word taken is the first that counts as a colour, wherever it stands: in "transparent red" the
// first word is passed over and red is kept. The spaces inside rgb(1, 2, 3) do not split it into
// words, and a value with no colour gives nothing.
TEST(BackgroundShorthand, KeepsTheFirstColour) {
    expectExpansions({
        {"background", expandBackground, "url(a.png) no-repeat #fff", {"background-color: #fff"}},
        {"background", expandBackground, "white black", {"background-color: white"}},
        {"background", expandBackground, "rgb(1, 2, 3)", {"background-color: rgb(1,2,3)"}},
        {"background", expandBackground, "url(a.png)", {}},
        {"background", expandBackground, "WHITE", {"background-color: WHITE"}},
        {"background", expandBackground, "transparent red", {"background-color: red"}},
        // A word of a shorthand is tested as written: RGB( is no colour.
        {"background", expandBackground, "RGB(1,2,3) navy", {"background-color: navy"}},
        {"background", expandBackground, "", {}},
    });
}

// A colour after the first is unused too, so blue is reported along with the url, in the order
// written.
TEST(BackgroundShorthand, ReportsEveryOtherWord) {
    auto result = expand(expandBackground, "url(a.png) red blue");
    EXPECT_EQ(result.declarations, (Lines{"background-color: red"}));
    EXPECT_EQ(result.unusedWords, (Lines{"background: url(a.png)", "background: blue"}));
}

}  // namespace
}  // namespace cssfilter
