// text-decoration keeps underline, line-through and none, as written in
// lower case and in the order given.
#include <gtest/gtest.h>

#include "reader/shorthand_handlers.h"
#include "shorthand_fixture.h"

namespace cssfilter {
namespace {

using shorthand_test::expand;
using shorthand_test::expectExpansions;
using shorthand_test::Lines;

// Runs filterTextDecoration over one value at a time and compares what comes out. The first test
// gives expectExpansions rows of property, filter, value and expected declarations, where an empty
// list means that no word was kept; the second calls expand itself to see the dropped words too.
// Kept words are joined by one space into a single declaration, repeats included.
TEST(TextDecorationFilter, KeepsTheKnownDecorations) {
    expectExpansions({
        {"text-decoration", filterTextDecoration, "underline", {"text-decoration: underline"}},
        {"text-decoration", filterTextDecoration, "UNDERLINE", {}},
        {"text-decoration", filterTextDecoration, "underline overline line-through",
         {"text-decoration: underline line-through"}},
        {"text-decoration", filterTextDecoration, "none underline", {"text-decoration: none underline"}},
        {"text-decoration", filterTextDecoration, "underline underline", {"text-decoration: underline underline"}},
        {"text-decoration", filterTextDecoration, "blink overline", {}},
        {"text-decoration", filterTextDecoration, "", {}},
    });
}

TEST(TextDecorationFilter, ReportsTheDroppedDecorations) {
    // Dropped words come back apart from the declaration, one entry each with the property name in
    // front, in input order.
    auto result = expand(filterTextDecoration, "overline underline blink");
    EXPECT_EQ(result.declarations, (Lines{"text-decoration: underline"}));
    EXPECT_EQ(result.unusedWords, (Lines{"text-decoration: overline", "text-decoration: blink"}));
}

}  // namespace
}  // namespace cssfilter
