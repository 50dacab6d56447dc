/*
 * Checks how var() references are replaced by the values of custom properties. The first tests
 * build component values by hand, declare them in a root scope and sometimes an inner one, and ask
 * for results through substitute(), which fills a list, or substituted(), which returns a pointer.
 * The later tests write declarations as text into a LoweringSetup and compare the lowered result
 * or the reason for a drop. An inner scope is given a pointer to its outer one, so the root is
 * created first and destroyed last.
 */
#include "lower/values/custom_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lower/syntax/css_parser.h"
#include "lowering_cases.h"

namespace cssfilter::lower {
namespace {

using testing::expectLowered;
using testing::lowered;

// A hand-made token: the substitution looks at nothing but kinds and values.
ComponentValue ident(const char* name) {
    ComponentValue value;
    value.token.kind = TokenKind::Ident;
    value.token.value = name;
    value.source = name;
    return value;
}

// Builds var(name) with the name as its one child and so without a fallback.
ComponentValue reference(const char* name) {
    ComponentValue value;
    value.kind = ComponentValue::Kind::Function;
    value.token.kind = TokenKind::Function;
    value.token.value = "var";
    value.children.push_back(ident(name));
    return value;
}

// Joins the top-level token values with single spaces, so the text shows both order and count.
// Children are not shown: a reference left in place would appear as the word "var".
std::string words(const ComponentValues& values) {
    std::string text;
    for (const ComponentValue& value : values) text += (text.empty() ? "" : " ") + std::string(value.token.value);
    return text;
}

TEST(CustomProperties, SubstitutesHandMadeValuesThroughOuterScopes) {
    CustomProperties root;
    root.declare("--a", {ident("red")});
    root.declare("--b", {reference("--a"), ident("solid")});
    CustomProperties rule(&root);
    rule.declare("--a", {ident("blue")});  // shadows --a for this rule only
    rule.declare("--c", {reference("--b")});

    ComponentValues out;
    std::string reason;
    // The rule's --c leads to --b, which is found in the root. There --a is red, although the rule
    // that asked has its own blue one.
    ASSERT_TRUE(rule.substitute({reference("--c")}, out, reason)) << reason;
    // --b was declared for the root, so its --a is the root's.
    EXPECT_EQ(words(out), "red solid");
    // The list still holds "red solid" from the call before; the result must replace it, not
    // follow it.
    ASSERT_TRUE(rule.substitute({reference("--a")}, out, reason));
    EXPECT_EQ(words(out), "blue");
    // The search for a name goes outward, never inward: the rule sees the root's --b, but the root
    // does not see the rule's --c.
    EXPECT_TRUE(rule.isDeclared("--b"));
    EXPECT_FALSE(root.isDeclared("--c"));
}

TEST(CustomProperties, TheLastDeclarationWins) {
    CustomProperties scope;
    scope.declare("--a", {ident("red")});
    ComponentValues out;
    std::string reason;
    // Resolving once before the second declaration matters: a result remembered from here would
    // still say red afterwards.
    ASSERT_TRUE(scope.substitute({reference("--a")}, out, reason));
    scope.declare("--a", {ident("green")});
    ASSERT_TRUE(scope.substitute({reference("--a")}, out, reason));
    EXPECT_EQ(words(out), "green");
}

// A name resolved through an outer scope is resolved again once the outer
// scope declares anew, where the value is copied and where it is not.
// A scope of a few names searches them; a larger one indexes them. Either
// way each name finds its own last value.
TEST(CustomProperties, ManyNamesEachFindTheirLastValue) {
    for (const int count : {3, 8, 9, 40, 300}) {
        SCOPED_TRACE(count);
        // The strings live in vectors that are filled before a pointer into them is taken, so the
        // pointers handed to ident() and reference() stay valid for the whole pass.
        std::vector<std::string> names;
        std::vector<std::string> values;
        for (int i = 0; i < count; ++i) {
            names.push_back("--n" + std::to_string(i));
            values.push_back("v" + std::to_string(i));
        }
        CustomProperties root;
        CustomProperties rule(&root);
        // Each name is declared twice in the root, so a lookup that stops at the older entry would
        // give "first". The rule then shadows the even names: with three names, --n0 and --n2 give
        // "inner" there, while --n1 comes from the root as "v1".
        for (int i = 0; i < count; ++i) root.declare(names[i], {ident("first")});
        for (int i = 0; i < count; ++i) root.declare(names[i], {ident(values[i].c_str())});
        for (int i = 0; i < count; i += 2) rule.declare(names[i], {ident("inner")});
        ComponentValues out;
        std::string reason;
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(root.substitute({reference(names[i].c_str())}, out, reason)) << reason;
            EXPECT_EQ(words(out), values[i]);
            ASSERT_TRUE(rule.substitute({reference(names[i].c_str())}, out, reason)) << reason;
            EXPECT_EQ(words(out), i % 2 == 0 ? "inner" : values[i]);
        }
        // One name past the last must not be found, nor one that differs only in case.
        EXPECT_FALSE(rule.isDeclared("--n" + std::to_string(count)));
        EXPECT_FALSE(rule.isDeclared("--N0"));
    }
}

TEST(CustomProperties, ALaterOuterDeclarationIsSeenByInnerScopes) {
    CustomProperties root;
    root.declare("--a", {ident("red")});
    CustomProperties rule(&root);
    // The inner --b depends on the outer --a. When the root declares --a anew, nothing in the
    // rule's own scope changes, yet its resolved --b has to.
    rule.declare("--b", {reference("--a")});
    ComponentValues out;
    std::string reason;
    ASSERT_TRUE(rule.substitute({reference("--b")}, out, reason));
    EXPECT_EQ(words(out), "red");
    const ComponentValues* lone = rule.substituted({reference("--b")}, out, reason);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(words(*lone), "red");
    root.declare("--a", {ident("navy")});
    ASSERT_TRUE(rule.substitute({reference("--b")}, out, reason));
    EXPECT_EQ(words(out), "navy");
    // Asked for again after the new declaration, because a pointer obtained earlier should not be
    // relied on once a scope has changed.
    lone = rule.substituted({reference("--b")}, out, reason);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(words(*lone), "navy");
}

// A value that is one var() of a name with a value is that value, not a
// copy; any other value is substituted into the scratch list.
TEST(CustomProperties, GivesTheValueOfALoneReferenceWithoutACopy) {
    CustomProperties root;
    root.declare("--plain", {ident("red")});
    root.declare("--nested", {reference("--plain"), ident("solid")});
    ComponentValues scratch;
    std::string reason;

    const ComponentValues* plain = root.substituted({reference("--plain")}, scratch, reason);
    ASSERT_NE(plain, nullptr) << reason;
    // The result is not the scratch list but a value held elsewhere, and asking again gives the
    // same address.
    EXPECT_NE(plain, &scratch);
    EXPECT_EQ(words(*plain), "red");
    EXPECT_EQ(root.substituted({reference("--plain")}, scratch, reason), plain);  // resolved once

    const ComponentValues* nested = root.substituted({reference("--nested")}, scratch, reason);
    ASSERT_NE(nested, nullptr) << reason;
    // Holds for a value that contains references too: the pointer leads to the resolved "red
    // solid", not to the scratch list.
    EXPECT_NE(nested, &scratch);
    EXPECT_EQ(words(*nested), "red solid");

    // One word beside the reference is enough to need a new list, so the result is the scratch
    // list itself.
    const ComponentValues* two = root.substituted({reference("--plain"), ident("x")}, scratch, reason);
    EXPECT_EQ(two, &scratch);
    EXPECT_EQ(words(scratch), "red x");

    // Failure is a null pointer with the reason filled in, so callers must test the pointer before
    // use.
    EXPECT_EQ(root.substituted({reference("--missing")}, scratch, reason), nullptr);
    EXPECT_EQ(reason, "--missing is not declared");
}

TEST(CustomProperties, ResolvesReferencesInDeclarations) {
    testing::LoweringSetup setup;
    // An empty value, as in --empty, is a declared value and differs from a name with no
    // declaration. A name set to initial counts as having no value, so a reference to it takes its
    // fallback.
    setup.customProperties =
        "--gap: 1rem; --pad: var(--gap) 2rem; --color: 13, 110, 253; --font: system-ui, -apple-system, 'Segoe UI';"
        "--Case: 2px; --empty: ; --a: var(--b); --b: var(--a); --self: var(--self); --deep: var(--missing);"
        "--nothing: initial";
    // Replacement comes before the value is read: "13, 110, 253" is no colour alone but gives
    // #0d6efd inside rgb(). An empty value adds nothing, so "var(--empty) 1px" is 1px. In
    // var(--missing,) the fallback is present but empty, so the complaint is about an empty value
    // and not about the name. Names keep their case, which is why --case does not find --Case.
    const std::vector<testing::LoweringCase> cases = {
        {"margin: var(--gap)", "margin: 12pt"},
        {"padding: var(--pad)", "padding: 12pt 24pt"},
        {"padding: var( --pad )", "padding: 12pt 24pt"},
        {"color: rgba(var(--color), .5)", "color: rgba(13,110,253,0.5)"},
        {"color: rgb(var(--color))", "color: #0d6efd"},
        {"font-family: var(--font)", "font-family: system-ui, \"Segoe UI\""},
        {"width: var(--Case)", "width: 2px"},
        {"width: var(--case)", "dropped: --case is not declared"},
        {"width: var(--missing, 3px)", "width: 3px"},
        {"width: var(--missing, var(--gap))", "width: 12pt"},
        {"width: var(--missing,)", "dropped: the value is empty"},
        {"width: calc(var(--gap) * 2)", "width: 24pt"},
        {"margin: var(--empty) 1px", "margin: 1px"},
        {"width: var(--a)", "dropped: --a is in a cycle of references"},
        {"width: var(--self)", "dropped: --self is in a cycle of references"},
        {"width: var(--self, 4px)", "width: 4px"},
        {"width: var(--deep)", "dropped: --missing is not declared"},
        {"width: var(--nothing)", "dropped: --nothing is initial"},
        {"width: var(--nothing, 1pt)", "width: 1pt"},
        {"width: var(gap)", "dropped: a malformed var()"},
        {"width: var(--gap 1px)", "dropped: a malformed var()"},
        {"--x: var(--gap)", "nothing"},
    };
    expectLowered(cases, setup);
}

// Names in a cycle have no value, even where their references have
// fallbacks; a reference to one of them takes its own fallback.
TEST(CustomProperties, EveryNameOfACycleHasNoValue) {
    testing::LoweringSetup setup;
    // The fallbacks 1px and 2px lie within the cycle and go unused. --d needs no fallback of its
    // own: it leads to --c, whose reference to --a fails and yields 3px.
    setup.customProperties = "--a: var(--b, 1px); --b: var(--a, 2px); --c: var(--a, 3px); --d: var(--c)";
    expectLowered({
        {"width: var(--a)", "dropped: --a is in a cycle of references"},
        {"width: var(--b)", "dropped: --b is in a cycle of references"},
        {"width: var(--a, 5px)", "width: 5px"},
        {"width: var(--b, 6px)", "width: 6px"},
        // --c is outside the cycle: its fallback stands in for --a.
        {"width: var(--c)", "width: 3px"},
        {"width: var(--d)", "width: 3px"},
    }, setup);
}

// Ten names, each referring to the one before ten times: 10^10 tokens if
// every reference were copied out. The substitution stops at its cap.
TEST(CustomProperties, ABillionLaughsStopsAtTheCap) {
    std::string declarations = "--l0: x;";
    for (int level = 1; level <= 10; ++level) {
        declarations += " --l" + std::to_string(level) + ":";
        // The number of words grows tenfold per level, so --l3 comes to 1000 and still fits, while
        // --l10 would be 10^10.
        for (int i = 0; i < 10; ++i) declarations += " var(--l" + std::to_string(level - 1) + ")";
        declarations += ";";
    }
    testing::LoweringSetup setup;
    setup.customProperties = declarations;
    // Only the first 15 characters are compared, enough to see that the long value was written
    // out.
    EXPECT_EQ(lowered("font-family: var(--l3)", setup).substr(0, 15), "font-family: x ");
    EXPECT_EQ(lowered("font-family: var(--l10)", setup),
              "dropped: the value grows too long through its references");
}

TEST(CustomProperties, ALongChainFailsInsteadOfRecursingWithoutEnd) {
    std::string declarations = "--c0: 1px;";
    for (int i = 1; i <= 200; ++i) {
        // Each link is a single token, so the cap on length would not stop this chain; it takes a
        // limit on depth. Twenty links pass, two hundred are refused with a reason.
        declarations += " --c" + std::to_string(i) + ": var(--c" + std::to_string(i - 1) + ");";
    }
    testing::LoweringSetup setup;
    setup.customProperties = declarations;
    EXPECT_EQ(lowered("width: var(--c20)", setup), "width: 1px");
    EXPECT_EQ(lowered("width: var(--c200)", setup), "dropped: references nested too deeply");
}

}  // namespace
}  // namespace cssfilter::lower
