#include "lower/values/number_format.h"

#include <cmath>
#include <cstdint>

namespace cssfilter::lower {

std::optional<std::string> formatNumber(double value) {
    if (!std::isfinite(value) || std::fabs(value) > kLargestWrittenNumber) return std::nullopt;
    constexpr std::int64_t kScale = 10000;
    // Integer arithmetic from here on: no locale, no exponent, exact digits.
    const auto scaled = static_cast<std::int64_t>(std::floor(std::fabs(value) * kScale + 0.5));
    if (scaled == 0) return std::string("0");
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(scaled / kScale);
    std::int64_t fraction = scaled % kScale;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += '.';
        text += digits;
    }
    return text;
}

}  // namespace cssfilter::lower
