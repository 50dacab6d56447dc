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

TEST(CustomPropertyScopes, EachSelectorHasItsOwnInFrontOfTheSheets) {
    const std::string css =
        ":root { --sheet: 1 }\n"
        ".a, .b { --of-a-and-b: 1 }\n"
        ".c { color: red; --of-c: 1 }\n"
        "HTML { --also-sheet: 1 }\n"
        "p, * { --of-every-rule: 1 }\n";
    ParsedRules parsed = parseStyleSheet(css);
    std::vector<DroppedPiece> dropped;
    const FlatRules flat = flattenRules(parsed.rules, {}, readsEverything, dropped);
    const CustomPropertyScopes scopes(flat.rules);
    using Views = std::vector<std::string_view>;
    for (const char* name : {"--sheet", "--also-sheet", "--of-every-rule"}) {
        EXPECT_TRUE(scopes.sheetScope().isDeclared(name)) << name;
        EXPECT_TRUE(scopes.scopeFor(Views{"i"}).isDeclared(name)) << name;
        EXPECT_TRUE(scopes.scopeFor(Views{".c"}).isDeclared(name)) << name;
    }
    EXPECT_TRUE(scopes.scopeFor(Views{".a"}).isDeclared("--of-a-and-b"));
    EXPECT_TRUE(scopes.scopeFor(Views{".b"}).isDeclared("--of-a-and-b"));
    EXPECT_FALSE(scopes.scopeFor(Views{".a"}).isDeclared("--of-c"));
    EXPECT_FALSE(scopes.scopeFor(Views{"p"}).isDeclared("--of-a-and-b"));
    EXPECT_FALSE(scopes.scopeFor(Views{}).isDeclared("--of-c"));
    EXPECT_FALSE(scopes.sheetScope().isDeclared("--of-c"));
    // A list takes the scope of the first of its selectors that has one.
    EXPECT_TRUE(scopes.scopeFor(Views{"p", ".c", ".a"}).isDeclared("--of-c"));
    EXPECT_FALSE(scopes.scopeFor(Views{"p", ".c", ".a"}).isDeclared("--of-a-and-b"));
    // The same selector written elsewhere: its text decides.
    const std::string elsewhere = ".c";
    EXPECT_TRUE(scopes.scopeFor(Views{elsewhere}).isDeclared("--of-c"));
}

}  // namespace
}  // namespace cssfilter::lower
