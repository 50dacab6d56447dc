#include "lower/syntax/number_value.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace cssfilter::lower {

std::optional<double> exactDecimalValue(const DecimalParts& parts) {
    // Every power of ten up to 10^22 is exact in a double, and so is every
    // integer up to 2^53: one multiplication or division of the two then
    // rounds the exact value once.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMaxPower = 22;
    constexpr int kMaxDigits = 19;  // 10^19 - 1 still fits 64 bits
    constexpr std::uint64_t kMaxExact = std::uint64_t{1} << 53;
    if (parts.digitCount > kMaxDigits || parts.digits > kMaxExact) return std::nullopt;
    if (parts.exponent < -kMaxPower || parts.exponent > kMaxPower) return std::nullopt;
    const double digits = static_cast<double>(parts.digits);
    double value = digits;
    if (parts.exponent < 0) {
        value = digits / kPowersOfTen[-parts.exponent];
    } else if (parts.exponent > 0) {
        value = digits * kPowersOfTen[parts.exponent];
    }
    return parts.negative ? -value : value;
}

double numberValueByFromChars(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        std::size_t e = text.find_first_of("eE");
        bool large = e != std::string_view::npos && text.substr(e + 1, 1) != "-";
        value = large ? std::numeric_limits<double>::max() : 0.0;
    }
    return negative ? -value : value;
}

double numberValue(const DecimalParts& parts, std::string_view text) {
    const std::optional<double> value = exactDecimalValue(parts);
    return value ? *value : numberValueByFromChars(text);
}

double numberValue(std::string_view text) {
    DecimalParts parts;
    const char* const end = text.data() + text.size();
    // Not the whole text: not read as a number here.
    if (readNumber(text.data(), end, parts) != end) return numberValueByFromChars(text);
    return numberValue(parts, text);
}

}  // namespace cssfilter::lower
