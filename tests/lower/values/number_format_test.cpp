/*
 * Pins how numbers are written: plain decimals with at most four places, no exponent and no
 * trailing zeros. formatNumber returns the text or nothing, appendNumber adds it to an existing
 * string and reports success, and writtenAsOne must agree with both on what rounds to 1.
 */
#include "lower/values/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace cssfilter::lower {
namespace {

// Rounding is to the fourth place, so 0.00005 becomes 0.0001. What rounds to zero loses its sign:
// -0.00004 gives 0, not -0.
TEST(NumberFormat, WritesShortPlainDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {12, "12"},          {10.5, "10.5"},     {0.0625, "0.0625"}, {-3, "-3"},
        {1e-5, "0"},         {-0.00004, "0"},    {0.00005, "0.0001"}, {1e6, "1000000"},
        {2.0 / 3, "0.6667"}, {-1.23456, "-1.2346"}, {1e9, "1000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatNumber(c.value), std::optional<std::string>(c.text));
    }
}

TEST(NumberFormat, AppendsAfterWhatIsWritten) {
    std::string text = "12pt/";
    EXPECT_TRUE(appendNumber(text, 1.25));
    EXPECT_EQ(text, "12pt/1.25");
    // Only the digit 0 is added, which turns 1.25 into 1.250.
    EXPECT_TRUE(appendNumber(text, -0.00001));
    EXPECT_EQ(text, "12pt/1.250");
    EXPECT_FALSE(appendNumber(text, 1e10));
    EXPECT_FALSE(appendNumber(text, std::nan("")));
    EXPECT_EQ(text, "12pt/1.250");  // nothing of what is refused
    text.clear();
    // Rounding the fourth place carries through all the nines and adds a digit before the point.
    EXPECT_TRUE(appendNumber(text, -999999999.99995));
    EXPECT_EQ(text, "-1000000000");
}

TEST(NumberFormat, RefusesWhatItCannotWrite) {
    EXPECT_FALSE(formatNumber(1e10));
    EXPECT_FALSE(formatNumber(-1e10));
    EXPECT_FALSE(formatNumber(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(formatNumber(std::nan("")));
}

// Colours are opaque where their alpha is written "1": the test must round
// as the writing does.
TEST(NumberFormat, TellsWhatIsWrittenAsOne) {
    struct Case {
        double value;
        bool one;
    };
    for (const Case& c : {Case{1, true}, Case{0.99996, true}, Case{1.00004, true}, Case{0.99994, false},
                          Case{1.00006, false}, Case{-1, false}, Case{0, false}, Case{std::nan(""), false},
                          Case{std::numeric_limits<double>::infinity(), false}}) {
        EXPECT_EQ(writtenAsOne(c.value), c.one) << c.value;
        // Ties the predicate to the writer: 0.99996 is written as 1, but 0.99994 as 0.9999. NaN
        // and infinity have no text, so they differ from 1 as well.
        EXPECT_EQ(formatNumber(c.value) == std::optional<std::string>("1"), c.one) << c.value;
    }
}

}  // namespace
}  // namespace cssfilter::lower
