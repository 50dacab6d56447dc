// Numbers read from their digits are the doubles that from_chars reads.
#include "lower/syntax/number_value.h"

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace cssfilter::lower {
namespace {

void expectSameBits(const std::string& text) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(numberValue(text)), std::bit_cast<std::uint64_t>(numberValueByFromChars(text)))
        << text;
}

TEST(NumberValue, ShortDecimalsAreTheDoublesFromCharsReads) {
    const char* cases[] = {"0",     "-0",     "+0",        "1",   "-1",     "0.5",   ".5",   "+.5",
                           "0.1",   "0.3",    "1.005",     "100", "12.345", "-.075", "1e3",  "+.5E-1",
                           "3e+2",  "1e999",  "-1e999",    "1e-999",     "999999999999999",
                           "0.000000000000001", "123456789012345.6",      "1234567890123456",
                           "9007199254740993", "0.1234567890123456789", "00000000000000000001.5"};
    for (const char* text : cases) expectSameBits(text);
}

TEST(NumberValue, RandomDecimalsAreTheDoublesFromCharsRead) {
    std::mt19937_64 random(18);
    std::uniform_int_distribution<int> digitCount(1, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 200000; ++i) {
        std::string text = i % 3 == 0 ? "-" : "";
        const int whole = digitCount(random) % 10;
        const int fraction = digitCount(random) - 1;
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + digit(random));
        if (fraction > 0 || whole == 0) {
            text += '.';
            for (int d = 0; d < std::max(fraction, 1); ++d) text += static_cast<char>('0' + digit(random));
        }
        expectSameBits(text);
    }
}

}  // namespace
}  // namespace cssfilter::lower
