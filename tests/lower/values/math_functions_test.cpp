/*
 * Pins what calc(), min(), max() and clamp() reduce to, and the reason given when they do not
 * reduce. Absolute lengths meet in points, while ems, percentages and plain numbers are separate
 * kinds that cannot be added to them or to each other. The one bridge is an absolute font size on
 * the rule, which gives an em a length. Nesting is limited, whether it comes from functions or
 * from bare parentheses.
 */
#include "lower/values/math_functions.h"

#include <gtest/gtest.h>

#include "lowering_cases.h"

namespace cssfilter::lower {
namespace {

using testing::expectLowered;
using testing::lowered;

TEST(MathFunctions, ComputesLengthsInOneUnit) {
    expectLowered({
        {"width: calc(10px + 2pt)", "width: 9.5pt"},
        {"width: calc(1rem - 2px)", "width: 10.5pt"},
        {"width: calc(2 * 3px)", "width: 4.5pt"},
        {"width: calc(3px * 2)", "width: 4.5pt"},
        {"width: calc(12pt / 4)", "width: 3pt"},
        {"width: calc((1pt + 2pt) * (1 + 1))", "width: 6pt"},
        {"width: calc(1pt + 2pt * 3)", "width: 7pt"},
        {"width: calc(calc(1pt + 1pt) * 2)", "width: 4pt"},
        // bootstrap's fluid headings, on the default 6.5in page
        {"font-size: calc(1.375rem + 1.5vw)", "font-size: 23.52pt"},
        {"width: calc(1em + 1ex)", "width: 1.5em"},
        {"width: calc(100% / 3)", "width: 33.3333%"},
        {"width: calc(-1 * 1rem)", "width: -12pt"},
        {"line-height: calc(1 + .5)", "line-height: 1.5em"},
        {"margin: calc(0 * 1)", "margin: 0pt"},
        {"z-index: calc(2 + 1)", "z-index: 3"},
        {"width: CALC(1pt + 1pt)", "width: 2pt"},
    });
}

// In the first clamp(), 2vw is 9.36pt and the lower bound of 12pt wins. Where the bounds cross,
// the lower one also wins: clamp(5pt, 1pt, 3pt) is max(5, min(1, 3)) = 5pt.
TEST(MathFunctions, MinMaxAndClamp) {
    expectLowered({
        {"width: min(10pt, 2pt)", "width: 2pt"},
        {"width: max(10pt, 1in)", "width: 72pt"},
        {"width: min(10pt, 2pt, calc(1pt + 0.5pt))", "width: 1.5pt"},
        {"width: clamp(1rem, 2vw, 3rem)", "width: 12pt"},
        {"width: clamp(1pt, 20pt, 3pt)", "width: 3pt"},
        {"width: clamp(5pt, 1pt, 3pt)", "width: 5pt"},
        {"font-size: max(1em, 2em)", "font-size: 2em"},
        {"width: calc(min(2pt, 4pt) + max(1pt, 3pt))", "width: 5pt"},
    });
}

// In calc(1px -2px) the minus belongs to the number, which leaves two values with no operator
// between them. The last case overflows a double: 1e308px is 7.5e307pt, and ten times that is
// infinite.
TEST(MathFunctions, WhatDoesNotReduceDropsTheDeclaration) {
    expectLowered({
        {"width: calc(100% - 10px)", "dropped: the math function adds percentages and lengths"},
        {"width: calc(1em + 2px)", "dropped: the math function adds ems and lengths"},
        {"width: calc(1px + 2)", "dropped: the math function adds lengths and numbers"},
        {"width: min(100%, 500px)", "dropped: min() compares percentages and lengths"},
        {"width: calc(1px * 2px)", "dropped: the math function multiplies two lengths"},
        {"width: calc(1px / 0)", "dropped: the math function divides by zero"},
        {"width: calc(1px / 1px)", "dropped: the math function divides by a length"},
        {"width: calc(1px + 2fr)", "dropped: the math function uses the unit fr"},
        {"width: calc(1px -2px)", "dropped: the math function is malformed"},
        {"width: calc()", "dropped: the math function is malformed"},
        {"width: calc(1px,)", "dropped: the math function is malformed"},
        {"width: calc(1px, 2px)", "dropped: calc() takes other arguments"},
        {"width: clamp(1px, 2px)", "dropped: clamp() takes other arguments"},
        {"width: calc(env(safe-area-inset-left) + 1px)", "dropped: the math function holds env(safe-area-inset-left)"},
        {"width: calc(1e308px * 10)", "dropped: the math function gives no finite number"},
    });
}

// Where the rule sets an absolute font size, an em has a length.
TEST(MathFunctions, EmsJoinLengthsThroughTheRulesFontSize) {
    // The rule's 1rem makes an em 12pt, so 1.5em + .75rem + 2px is 18 + 9 + 1.5 = 28.5pt. Ems that
    // meet only ems stay ems, as in 1em + 1em.
    testing::LoweringSetup setup;
    setup.ruleFontSize = "1rem";
    const std::vector<testing::LoweringCase> cases = {
        {"height: calc(1.5em + .75rem + 2px)", "height: 28.5pt"},
        {"width: max(1em, 10pt)", "width: 12pt"},
        {"width: min(2em, 30pt, 3em)", "width: 24pt"},
        {"width: calc(1em + 1em)", "width: 2em"},
        {"width: calc(1em + 10%)", "dropped: the math function adds ems and percentages"},
        // In font-size an em is the parent's.
        {"font-size: calc(1em + 2px)", "dropped: the math function adds ems and lengths"},
    };
    expectLowered(cases, setup);
    // The font size is resolved through var() and its own calc() to 12pt before the em is used: 12
    // + 1 = 13pt.
    setup.customProperties = "--size: calc(10pt + 2pt)";
    setup.ruleFontSize = "var(--size)";
    EXPECT_EQ(lowered("width: calc(1em + 1pt)", setup), "width: 13pt");
    // A font size in ems depends on the parent, so it gives no absolute length and the sum is
    // dropped again.
    setup.ruleFontSize = "1.2em";
    EXPECT_EQ(lowered("width: calc(1em + 1pt)", setup), "dropped: the math function adds ems and lengths");
}

TEST(MathFunctions, DeepNestingIsRefusedNotRecursedInto) {
    std::string deep = "width: ";
    for (int i = 0; i < 40; ++i) deep += "calc(";
    deep += "1px";
    for (int i = 0; i < 40; ++i) deep += ")";
    EXPECT_EQ(lowered(deep), "dropped: the math function is nested too deeply");
    // Bare parentheses inside a single calc() count as nesting too, so a limit on function calls
    // alone would not pass this test.
    std::string parentheses = "width: calc(";
    for (int i = 0; i < 40; ++i) parentheses += "(";
    parentheses += "1px";
    for (int i = 0; i < 40; ++i) parentheses += ")";
    EXPECT_EQ(lowered(parentheses + ")"), "dropped: the math function is nested too deeply");
}

}  // namespace
}  // namespace cssfilter::lower
