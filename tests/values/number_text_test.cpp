// The saturating number readers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "values/number_text.h"

namespace {

using namespace cssfilter;

// Reading skips leading white space, takes one sign and stops at the first character that is not a
// digit. "- 5" gives 0 because a space, not a digit, follows the sign. 2147483648 is one above the
// largest value and stays at 2147483647.
TEST(NumberText, LeadingIntLikeAtoiButSaturating) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"12", 12},       {"  -7px", -7},          {"+3", 3},          {"abc", 0},
        {"", 0},          {"2147483647", 2147483647}, {"2147483648", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
        {"99999999999999999999999999999999999999", 2147483647},
        {"\t\n5", 5},     {"- 5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(readLeadingInt(c.text), c.expected) << c.text;
}

// "-1.2.3" ends at its second point, and text without a number gives 0. Four hundred nines exceed
// the largest double, about 1.8e308, and become infinite.
TEST(NumberText, LeadingDoubleLikeAtof) {
    EXPECT_DOUBLE_EQ(readLeadingDouble("1.5em"), 1.5);
    EXPECT_DOUBLE_EQ(readLeadingDouble(".5"), 0.5);
    EXPECT_DOUBLE_EQ(readLeadingDouble("-1.2.3"), -1.2);
    EXPECT_DOUBLE_EQ(readLeadingDouble("  +3pt"), 3.0);
    EXPECT_DOUBLE_EQ(readLeadingDouble("x"), 0.0);
    EXPECT_DOUBLE_EQ(readLeadingDouble("-"), 0.0);
    EXPECT_TRUE(std::isinf(readLeadingDouble(std::string(400, '9'))));
}

// Numbers beyond the range of a double: too large ones are infinite, too
// small ones zero, whatever the digits before and after the point and the
// exponent. The host's locale plays no part: the same results come out when
// the process uses a decimal comma.
TEST(NumberText, LeadingDoubleOutOfRangeIgnoresTheLocale) {
    struct Case {
        std::string text;
        double expected;
    };
    // The mantissa and the exponent have to be judged together: 0.001e312 is 1e309 and too large,
    // although its mantissa is small. The exponents of twenty digits don't fit an integer
    // themselves.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"1.5e999pt", inf},
        {"-1.5e999", -inf},
        {"+2.5E+400", inf},
        {"0.001e312", inf},
        {std::string(400, '9') + ".5", inf},
        {"1.5e-999", 0.0},
        {"-1.5e-999px", -0.0},
        {"123.4e-400", 0.0},
        {"0." + std::string(400, '0') + "1", 0.0},
        {".5e-99999999999999999999", 0.0},
        {"1e99999999999999999999", inf},
    };
    const auto checkAll = [&](const char* where) {
        for (const Case& c : cases) {
            const double value = readLeadingDouble(c.text);
            EXPECT_EQ(value, c.expected) << c.text << " " << where;
            // 0.0 and -0.0 compare equal, so only the sign bit shows that "-1.5e-999px" keeps its
            // minus.
            EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.text << " " << where;
        }
        // A reader that follows a decimal comma locale would stop at the point and give 1.
        EXPECT_DOUBLE_EQ(readLeadingDouble("1.5em"), 1.5) << where;
    };
    checkAll("in the C locale");

    // A null name only queries the locale. The answer is copied because later setlocale calls may
    // overwrite the storage it points to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* commaLocale = nullptr;
    // Locale names differ between systems, so the first one that can be set is used, and it stays
    // set for the second checkAll. If none can be set, the locale is unchanged and the skip has
    // nothing to restore.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            commaLocale = name;
            break;
        }
    }
    if (commaLocale == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    checkAll(commaLocale);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Truncation drops the fraction and turns NaN into 0. The negated minimum needs 64 bits, as
// 2147483648 doesn't fit an int32. low16 keeps the low two bytes: -240 gives 65536 - 240 = 0xFF10,
// and 2147483648 gives 0.
TEST(NumberText, NarrowingSaturatesAndRoundsHalfAway) {
    EXPECT_EQ(truncateToInt32(1.9), 1);
    EXPECT_EQ(truncateToInt32(-1.9), -1);
    EXPECT_EQ(truncateToInt32(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(truncateToInt32(-1e300), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(truncateToInt32(std::nan("")), 0);
    EXPECT_EQ(roundHalfAway(76.5), 77);
    EXPECT_EQ(roundHalfAway(-0.5), -1);
    EXPECT_EQ(roundHalfAway(50 * 2.55), 127);
    EXPECT_EQ(negateWide(std::numeric_limits<std::int32_t>::min()), 2147483648LL);
    EXPECT_EQ(low16(2147483648LL), 0u);
    EXPECT_EQ(low16(-240), 0xFF10u);
}

}  // namespace
