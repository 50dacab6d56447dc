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

// The scopes of a sheet, with the parse and the flattening they view.
struct SheetScopes {
    explicit SheetScopes(std::string_view css)
        : parsed(parseStyleSheet(css)), flat(flattenRules(parsed.rules, {}, readsEverything, dropped)),
          scopes(flat.rules) {}

    ParsedRules parsed;
    std::vector<DroppedPiece> dropped;
    FlatRules flat;
    CustomPropertyScopes scopes;
};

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
    const SheetScopes sheet(css);
    const CustomPropertyScopes& scopes = sheet.scopes;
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

// Hundreds of selectors with scopes of their own, as a framework's
// components have: each keeps its own names, and the others see none.
TEST(CustomPropertyScopes, ManySelectorsEachKeepTheirOwn) {
    using Views = std::vector<std::string_view>;
    std::string css = ":root { --shared: 1px }";
    for (int i = 0; i < 300; ++i) css += " .c" + std::to_string(i) + " { --own" + std::to_string(i) + ": 2px }";
    const SheetScopes sheet(css);
    const CustomPropertyScopes& scopes = sheet.scopes;
    for (int i = 0; i < 300; i += 7) {
        const std::string selector = ".c" + std::to_string(i);
        const std::string own = "--own" + std::to_string(i);
        const std::string other = "--own" + std::to_string(i + 1);
        EXPECT_TRUE(scopes.scopeFor(Views{selector}).isDeclared(own)) << selector;
        EXPECT_TRUE(scopes.scopeFor(Views{selector}).isDeclared("--shared")) << selector;
        EXPECT_FALSE(scopes.scopeFor(Views{selector}).isDeclared(other)) << selector;
        EXPECT_FALSE(scopes.scopeFor(Views{"p", ".d" + std::to_string(i)}).isDeclared(own));
    }
}

// The scopes keep the declarations as read and build a value only when its
// name is resolved: the value is the same as one built while reading.
TEST(CustomPropertyScopes, ResolvesValuesReadPast) {
    const std::string css =
        ":root { --block: {a: b}; --words: x {y} z  !IMPORTANT ; --bare:!important; --spaced:  1  2 }\n"
        ".c { --in-c: var(--words) }\n";
    const SheetScopes sheet(css);
    const CustomPropertyScopes& scopes = sheet.scopes;
    using Views = std::vector<std::string_view>;
    const CustomProperties& inC = scopes.scopeFor(Views{".c"});
    struct Case {
        const char* reference;
        const char* expected;  // the substituted values' sources, joined
    };
    for (const Case& c : {Case{"var(--block)", "{a: b}"}, Case{"var(--words)", "x {y} z"},
                          Case{"var(--in-c)", "x {y} z"}, Case{"var(--spaced)", "1  2"},
                          Case{"var(--bare, none)", ""}}) {
        const std::string use = std::string("p: ") + c.reference;  // the parse views it
        ParsedBlock block = parseBlockContents(use);
        ASSERT_EQ(block.declarations.size(), 1u) << c.reference;
        ComponentValues out;
        std::string reason;
        ASSERT_TRUE(inC.substitute(block.declarations[0].value(), out, reason)) << c.reference << ": " << reason;
        std::string joined;
        for (const ComponentValue& value : out) joined += value.source;
        EXPECT_EQ(joined, c.expected) << c.reference;
    }
}

}  // namespace
}  // namespace cssfilter::lower
