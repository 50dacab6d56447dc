// Numbers read from their digits are the doubles that from_chars reads.
#include "lower/syntax/number_value.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace cssfilter::lower {
namespace {

// The doubles are compared as bit patterns because == takes 0 and -0 for equal; this way "-0" read
// as plain 0 fails.
void expectSameBits(const std::string& text) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(numberValue(text)), std::bit_cast<std::uint64_t>(numberValueByFromChars(text)))
        << text;
}

// The cases reach past the easy ones: 9007199254740993 is 2^53 + 1, which no double holds, so it
// must round as from_chars rounds it. 1e999 and 1e-999 lie beyond the range of a double on either
// side, and the last case has zeros in front that add digits but no value.
TEST(NumberValue, ShortDecimalsAreTheDoublesFromCharsReads) {
    const char* cases[] = {"0",     "-0",     "+0",        "1",   "-1",     "0.5",   ".5",   "+.5",
                           "0.1",   "0.3",    "1.005",     "100", "12.345", "-.075", "1e3",  "+.5E-1",
                           "3e+2",  "1e999",  "-1e999",    "1e-999",     "999999999999999",
                           "0.000000000000001", "123456789012345.6",      "1234567890123456",
                           "9007199254740993", "0.1234567890123456789", "00000000000000000001.5"};
    for (const char* text : cases) expectSameBits(text);
}

TEST(NumberValue, RandomDecimalsAreTheDoublesFromCharsRead) {
    // The seed is fixed, so a failure comes back on the next run with the same standard library.
    std::mt19937_64 random(18);
    std::uniform_int_distribution<int> digitCount(1, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 200000; ++i) {
        std::string text = i % 3 == 0 ? "-" : "";
        // The remainder gives 0 to 9 digits before the point; 0 comes up only when 10 is drawn,
        // and makes texts such as ".5".
        const int whole = digitCount(random) % 10;
        const int fraction = digitCount(random) - 1;
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + digit(random));
        // With no digits on either side one fraction digit is still written, so the text is always
        // a number and never ends in a point.
        if (fraction > 0 || whole == 0) {
            text += '.';
            for (int d = 0; d < std::max(fraction, 1); ++d) text += static_cast<char>('0' + digit(random));
        }
        expectSameBits(text);
    }
}

// Digits after the point count toward the power of ten: 4.35e-20 is 435 times 10^-22, just at the
// edge, while 0.5e-22 is 5 times 10^-23, past it. The exponents of twelve digits do not fit a
// 32-bit int.
TEST(NumberValue, NumbersAtTheEdgesOfTheExactReadingAreTheDoublesFromCharsReads) {
    // Digits up to 2^53 and powers of ten up to 10^22 are read exactly; past
    // either, from_chars reads them.
    const char* cases[] = {"9007199254740992", "9007199254740993", "9007199254740991.5", "1234567890123456789",
                           "12345678901234567890", "1e22",  "1e23", "1e-22", "1e-23", "123e-22", "4.35e-20",
                           "1.5e21", "0.5e-22", "7e+22", "900719925474099e8", "-2.5E-3", "1e0", "0e999",
                           "0e-999", "5e100000000000", "5e-100000000000", "0.00000000000000000000001"};
    for (const char* text : cases) expectSameBits(text);
}

TEST(NumberValue, RandomNumbersWithExponentsAreTheDoublesFromCharsRead) {
    std::mt19937_64 random(22);
    std::uniform_int_distribution<int> digitCount(0, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 200000; ++i) {
        std::string text = i % 2 == 0 ? "" : "+";
        const int whole = digitCount(random);
        const int fraction = digitCount(random) / 2;
        for (int d = 0; d < std::max(whole, 1); ++d) text += static_cast<char>('0' + digit(random));
        if (fraction > 0) {
            text += '.';
            for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + digit(random));
        }
        // Signs alternate by two and the letter changes by three, so each sign meets both letters.
        // to_string writes no plus, so "e+" comes only from the fixed lists.
        text += i % 3 == 0 ? "E" : "e";
        text += std::to_string(exponent(random));
        expectSameBits(text);
    }
}

TEST(NumberValue, PartsReadAsTheTokenizerReadsANumber) {
    struct Case {
        const char* text;
        std::size_t length;  // of the number read
        std::uint64_t digits;
        // The power of ten left once the digits are read as one whole number: "-1.25e1" gives 125
        // and 1 - 2 = -1.
        int exponent;
        bool negative;
        // Told by the way it is written, not by the value: "10E+2x" is 1000 and still no integer.
        bool isInteger;
    };
    // A point or an "e" without a digit after it is not part of the number: "1e+" and "7.e3" both
    // end after one byte. Zeros at the end of a fraction stay in the digits, so "0.50" is 50 with
    // exponent -2.
    const Case cases[] = {
        {"12px", 2, 12, 0, false, true},       {"-1.25e1", 7, 125, -1, true, false},
        {"+.5", 3, 5, -1, false, false},       {"1.", 1, 1, 0, false, true},
        {"1e", 1, 1, 0, false, true},          {"1e+", 1, 1, 0, false, true},
        {"10E+2x", 5, 10, 2, false, false},    {"3e-2%", 4, 3, -2, false, false},
        {"0.50", 4, 50, -2, false, false},     {"7.e3", 1, 7, 0, false, true},
    };
    for (const Case& c : cases) {
        const std::string_view text = c.text;
        DecimalParts parts;
        const char* end = readNumber(text.data(), text.data() + text.size(), parts);
        EXPECT_EQ(static_cast<std::size_t>(end - text.data()), c.length) << c.text;
        EXPECT_EQ(parts.digits, c.digits) << c.text;
        EXPECT_EQ(parts.exponent, c.exponent) << c.text;
        EXPECT_EQ(parts.negative, c.negative) << c.text;
        EXPECT_EQ(parts.isInteger, c.isInteger) << c.text;
    }
}

}  // namespace
}  // namespace cssfilter::lower
