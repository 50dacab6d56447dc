#include "lower/values/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cssfilter::lower {
namespace {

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

TEST(NumberFormat, RefusesWhatItCannotWrite) {
    EXPECT_FALSE(formatNumber(1e10));
    EXPECT_FALSE(formatNumber(-1e10));
    EXPECT_FALSE(formatNumber(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(formatNumber(std::nan("")));
}

}  // namespace
}  // namespace cssfilter::lower
