#include "lower/values/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace cssfilter::lower {

bool appendNumber(std::string& out, double value) {
    if (!std::isfinite(value) || std::fabs(value) > kLargestWrittenNumber) return false;
    constexpr std::int64_t kScale = 10000;
    // Integer arithmetic from here on: no locale, no exponent, exact digits.
    const auto scaled = static_cast<std::int64_t>(std::floor(std::fabs(value) * kScale + 0.5));
    if (scaled == 0) {
        out += '0';
        return true;
    }
    // A sign, ten digits of the whole part, a point and four decimals.
    char digits[20];
    char* end = digits;
    if (value < 0) *end++ = '-';
    end = std::to_chars(end, std::end(digits), scaled / kScale).ptr;
    if (std::int64_t fraction = scaled % kScale; fraction != 0) {
        *end++ = '.';
        for (std::int64_t place = kScale / 10; fraction != 0; place /= 10) {
            *end++ = static_cast<char>('0' + fraction / place);
            fraction %= place;
        }
    }
    out.append(digits, end);
    return true;
}

std::optional<std::string> formatNumber(double value) {
    std::string text;
    if (!appendNumber(text, value)) return std::nullopt;
    return text;
}

}  // namespace cssfilter::lower
