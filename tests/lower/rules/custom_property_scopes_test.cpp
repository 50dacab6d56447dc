// Which custom properties a rule sees: the sheet's own and those of its
// selectors.
#include "lower/rules/custom_property_scopes.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "lower/syntax/css_parser.h"

namespace cssfilter::lower {
namespace {

bool readsEverything(const Declaration&) { return true; }

TEST(SelectsTheRoot, RootHtmlAndStarInAnyPlaceOfTheList) {
    using Views = std::vector<std::string_view>;
    EXPECT_TRUE(selectsTheRoot(Views{":root"}));
    EXPECT_TRUE(selectsTheRoot(Views{"HTML"}));
    EXPECT_TRUE(selectsTheRoot(Views{"p", "*"}));
    EXPECT_FALSE(selectsTheRoot(Views{"body", "html p", ":root > p"}));
    EXPECT_FALSE(selectsTheRoot(Views{}));
}

// The value `--x` has in the scope of a rule with `selectors`, as text.
std::string valueOfX(const CustomPropertyScopes& scopes, std::vector<std::string_view> selectors) {
    ComponentValues out;
    std::string reason;
    const ComponentValues reference = parseComponentValueList("var(--x)");
    if (!scopes.scopeFor(selectors).substitute(reference, out, reason)) return "(" + reason + ")";
    std::string text;
    for (const ComponentValue& value : out) text += value.source;
    return text;
}

TEST(CustomPropertyScopes, EachSelectorHasItsOwnInFrontOfTheSheets) {
    const std::string css =
        ":root { --x: root }\n"
        ".a, .b { --x: ab }\n"
        ".c { --x: c; --x: c2 }\n"
        "html { --y: 1 }\n";
    ParsedRules parsed = parseStyleSheet(css);
    std::vector<DroppedPiece> dropped;
    const FlatRules flat = flattenRules(parsed.rules, {}, readsEverything, dropped);
    const CustomPropertyScopes scopes(flat.rules);
    EXPECT_EQ(valueOfX(scopes, {".a"}), "ab");
    EXPECT_EQ(valueOfX(scopes, {".b"}), "ab");
    EXPECT_EQ(valueOfX(scopes, {".c"}), "c2");
    EXPECT_EQ(valueOfX(scopes, {"p"}), "root");
    EXPECT_EQ(valueOfX(scopes, {}), "root");
    // A list takes the scope of the first of its selectors that has one.
    EXPECT_EQ(valueOfX(scopes, {"p", ".c", ".a"}), "c2");
    // The same selector written elsewhere: its text decides.
    const std::string elsewhere = ".c";
    EXPECT_EQ(valueOfX(scopes, {elsewhere}), "c2");
    EXPECT_TRUE(scopes.sheetScope().isDeclared("--y"));
}

}  // namespace
}  // namespace cssfilter::lower
