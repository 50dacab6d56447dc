/*
 * Pins how a length written in a style sheet comes out of the lowering, one unit at a time. Nearly
 * all cases pass a whole declaration through expectLowered, so parsing, unit conversion and number
 * writing are checked together. The page size and root font size come from a LoweringSetup, which
 * a test changes to show that the result follows it. The last test calls writeQuantity directly.
 */
#include "lower/values/length_units.h"

#include <gtest/gtest.h>

#include "lowering_cases.h"

namespace cssfilter::lower {
namespace {

using testing::expectLowered;
using testing::lowered;

// The unit is kept but the spelling is normalised: .5in gains its leading zero, +3px loses its
// sign and -2.5E-1em loses its exponent.
TEST(LengthUnits, UnitsTheFilterReadsStayInTheirUnit) {
    expectLowered({
        {"width: 10px", "width: 10px"},
        {"width: 10PX", "width: 10px"},
        {"width: 1.5pt", "width: 1.5pt"},
        {"width: 2pc", "width: 2pc"},
        {"width: .5in", "width: 0.5in"},
        {"width: 2.54cm", "width: 2.54cm"},
        {"width: 10mm", "width: 10mm"},
        {"width: 1.25em", "width: 1.25em"},
        {"width: 50%", "width: 50%"},
        {"width: +3px", "width: 3px"},
        {"width: 1e1px", "width: 10px"},
        {"width: -2.5E-1em", "width: -0.25em"},
    });
}

TEST(LengthUnits, RemBecomesPointsThroughTheRootFontSize) {
    expectLowered({
        {"margin-top: 1rem", "margin-top: 12pt"},
        {"margin-top: .875rem", "margin-top: 10.5pt"},
        {"margin-top: -0.25rem", "margin-top: -3pt"},
    });
    // 2rem is 2 * 15 = 30pt here, where the default root of 12pt would give 24pt.
    testing::LoweringSetup large;
    large.rootFontSizePt = 15;
    expectLowered({{"margin-top: 2rem", "margin-top: 30pt"}}, large);
}

// 10vw is 468 * 10 / 100 = 46.8pt; vmin follows the smaller side and vmax the larger. A q is a
// quarter of a millimetre, so 4q is 72 / 25.4 = 2.8346pt.
TEST(LengthUnits, PageUnitsComeFromThePage) {
    // The default page: 468pt wide, 648pt high.
    expectLowered({
        {"width: 10vw", "width: 46.8pt"},
        {"width: 10vh", "width: 64.8pt"},
        {"width: 10vmin", "width: 46.8pt"},
        {"width: 10vmax", "width: 64.8pt"},
        {"width: 4q", "width: 2.8346pt"},
        {"width: 4Q", "width: 2.8346pt"},
    });
    testing::LoweringSetup wide;
    wide.options.pageWidthPt = 1000;
    expectLowered({{"width: 1vw", "width: 10pt"}}, wide);
}

TEST(LengthUnits, ExAndChAreHalfAnEm) {
    expectLowered({
        {"text-indent: 2ex", "text-indent: 1em"},
        {"max-width: 60ch", "max-width: 30em"},
    });
}

// In the last case the unit is readable and the number alone causes the drop.
TEST(LengthUnits, OtherUnitsDropTheDeclaration) {
    expectLowered({
        {"width: 3fr", "dropped: the unit fr has no length here"},
        {"margin-left: 10deg", "dropped: the unit deg has no length here"},
        {"width: 1cqw", "dropped: the unit cqw has no length here"},
        {"width: 1e12px", "dropped: the number is too large"},
    });
}

TEST(LengthUnits, ABareZeroIsALengthWhereTheValueIsOne) {
    expectLowered({
        {"margin: 0", "margin: 0pt"},
        {"margin: 0 auto", "margin: 0pt auto"},
        {"padding: 0 0 1rem", "padding: 0pt 0pt 12pt"},
        {"border: 0", "border: 0pt"},
        {"font-size: 0", "font-size: 0pt"},
        {"top: -0", "top: 0pt"},
        // Where a number is no length, it stays a number.
        {"opacity: 0", "opacity: 0"},
        {"opacity: 65%", "opacity: 0.65"},
        {"z-index: 0", "z-index: 0"},
        {"font-weight: 700", "font-weight: 700"},
        {"width: 12", "width: 12"},
    });
}

// The Length kind counts points. A number too large to write gives an empty result instead of
// text.
TEST(LengthUnits, QuantitiesAreWrittenInTheirKind) {
    EXPECT_EQ(writeQuantity({12, QuantityKind::Length}), "12pt");
    EXPECT_EQ(writeQuantity({1.5, QuantityKind::Em}), "1.5em");
    EXPECT_EQ(writeQuantity({50, QuantityKind::Percent}), "50%");
    EXPECT_EQ(writeQuantity({2, QuantityKind::Number}), "2");
    EXPECT_FALSE(writeQuantity({1e12, QuantityKind::Length}));
}

}  // namespace
}  // namespace cssfilter::lower
