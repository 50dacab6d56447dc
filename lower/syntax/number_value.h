// The value of a number token's text (sign, digits, fraction, exponent),
// independent of the locale, as the nearest double: too large a number
// becomes the largest double of its sign, too small a one zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cssfilter::lower {

// A number as its digits read into one integer and the power of ten that
// scales it: "-1.25e1" is 125 (3 digits) times 10^-1, negative. The
// tokenizer gathers them as it reads the number, so that most numbers are
// worth their digits without a second reading.
struct DecimalParts {
    std::uint64_t digits = 0;
    // Of `digits`, leading zeros included; past 19 of them `digits` has
    // wrapped and means nothing.
    int digitCount = 0;
    int exponent = 0;
    bool negative = false;
    // Neither a fraction nor an exponent was written.
    bool isInteger = true;
};

// Reads the number that starts at `from` (an optional sign, digits,
// optionally "." and digits, optionally "e" or "E", a sign and digits, each
// part only where digits follow) into `parts`; gives where it ends.
inline const char* readNumber(const char* from, const char* end, DecimalParts& parts) {
    // Past this an exponent is read no further: the value is then out of
    // the range of a double either way, and from_chars tells which end.
    constexpr int kExponentCap = 100000;
    auto digitAt = [end](const char* at) { return at != end && *at >= '0' && *at <= '9'; };
    auto addDigit = [&parts](char c) {
        parts.digits = parts.digits * 10 + static_cast<std::uint64_t>(c - '0');
        ++parts.digitCount;
    };
    const char* at = from;
    if (at != end && (*at == '+' || *at == '-')) parts.negative = *at++ == '-';
    for (; digitAt(at); ++at) addDigit(*at);
    if (at != end && *at == '.' && digitAt(at + 1)) {
        parts.isInteger = false;
        for (++at; digitAt(at); ++at) {
            addDigit(*at);
            --parts.exponent;
        }
    }
    if (at != end && (*at == 'e' || *at == 'E')) {
        const char* digits = at + 1;
        bool negative = false;
        if (digits != end && (*digits == '+' || *digits == '-')) negative = *digits++ == '-';
        if (digitAt(digits)) {
            parts.isInteger = false;
            int exponent = 0;
            for (at = digits; digitAt(at); ++at) {
                if (exponent < kExponentCap) exponent = exponent * 10 + (*at - '0');
            }
            parts.exponent += negative ? -exponent : exponent;
        }
    }
    return at;
}

// The nearest double to `parts` where one rounding makes it (the digits
// and the power of ten each exact in a double), which is what from_chars
// gives; nothing otherwise.
std::optional<double> exactDecimalValue(const DecimalParts& parts);

// The value of the number `text`, read into `parts`: the exact one where
// there is one, else from the text.
double numberValue(const DecimalParts& parts, std::string_view text);

// `text` is a number as readNumber() reads one.
double numberValue(std::string_view text);

// The same through std::from_chars alone, for every text: what
// numberValue() gives where it reads the digits itself.
double numberValueByFromChars(std::string_view text);

}  // namespace cssfilter::lower
