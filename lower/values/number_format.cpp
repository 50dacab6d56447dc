#include "lower/values/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace cssfilter::lower {
namespace {

constexpr std::int64_t kScale = 10000;

// |value| in ten-thousandths, rounded half up; `value` is one that is written.
std::int64_t scaledMagnitude(double value) {
    return static_cast<std::int64_t>(std::floor(std::fabs(value) * kScale + 0.5));
}

bool isWritten(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestWrittenNumber; }

}  // namespace

bool writtenAsOne(double value) { return isWritten(value) && value > 0 && scaledMagnitude(value) == kScale; }

bool appendNumber(std::string& out, double value) {
    if (!isWritten(value)) return false;
    // Integer arithmetic from here on: no locale, no exponent, exact digits.
    const std::int64_t scaled = scaledMagnitude(value);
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
