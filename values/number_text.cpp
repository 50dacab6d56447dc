#include "values/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace cssfilter {
namespace {

constexpr bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view skipLeadingSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    return text.substr(i);
}

// For a decimal number without sign ("12.5", "0.003e-7"): the power of ten
// of its first non-zero digit plus one, so positive for numbers of 1 and
// more, zero or negative for smaller ones; 0 when every digit is zero. The
// exponent is saturated far beyond the range of a double.
long long decimalMagnitude(std::string_view number) {
    constexpr long long kExponentLimit = 1'000'000'000;
    std::size_t i = 0;
    long long leadingZeros = 0;  // zeros after the point before the first non-zero digit
    long long integerDigits = 0;  // digits from the first non-zero one up to the point
    bool nonZero = false;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
        if (number[i] != '0') nonZero = true;
        if (nonZero) ++integerDigits;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            if (number[i] != '0') nonZero = true;
            if (!nonZero) ++leadingZeros;
        }
    }
    if (!nonZero) return 0;
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) negativeExponent = number[i++] == '-';
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            exponent = std::min(exponent * 10 + (number[i] - '0'), kExponentLimit);
        }
        if (negativeExponent) exponent = -exponent;
    }
    return (integerDigits > 0 ? integerDigits : -leadingZeros) + exponent;
}

}  // namespace

std::int32_t readLeadingInt(std::string_view text) {
    text = skipLeadingSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Accumulate as a negative number so that INT32_MIN is reachable; stop
    // growing once the value is out of range.
    constexpr std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) magnitude = limit;
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    if (magnitude >= limit) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(magnitude);
}

double readLeadingDouble(std::string_view text) {
    text = skipLeadingSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double. Decided from the digits, not
        // by strtod, whose decimal point is the one of the host's locale.
        value = decimalMagnitude(std::string_view(first, static_cast<std::size_t>(end - first))) > 0
                    ? HUGE_VAL
                    : 0.0;
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::int32_t truncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t roundHalfAway(double value) {
    return truncateToInt32(value > 0 ? value + 0.5 : value - 0.5);
}

}  // namespace cssfilter
