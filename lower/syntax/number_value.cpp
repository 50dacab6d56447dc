#include "lower/syntax/number_value.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace cssfilter::lower {
namespace {

// Most numbers of a sheet are short: "0", "1.5", "100". Their digits as one
// integer are exact in a double (fewer than 16 of them: below 2^53), and so
// is the power of ten they are divided by (at most 10^15), so the one
// division rounds the exact quotient once: the nearest double, which is what
// from_chars gives. With an exponent or more digits, no such value.
std::optional<double> shortDecimalValue(std::string_view digits) {
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMaxDigits = 15;
    std::uint64_t mantissa = 0;
    int count = 0;
    int fractionDigits = -1;  // none until the "."
    for (char c : digits) {
        if (c == '.') {
            fractionDigits = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++count > kMaxDigits) return std::nullopt;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        if (fractionDigits >= 0) ++fractionDigits;
    }
    const double whole = static_cast<double>(mantissa);
    return fractionDigits > 0 ? whole / kPowersOfTen[fractionDigits] : whole;
}

std::string_view withoutSign(std::string_view text, bool& negative) {
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

double numberValueByFromChars(std::string_view text) {
    bool negative = false;
    text = withoutSign(text, negative);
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

double numberValue(std::string_view text) {
    bool negative = false;
    const std::optional<double> value = shortDecimalValue(withoutSign(text, negative));
    if (!value) return numberValueByFromChars(text);
    return negative ? -*value : *value;
}

}  // namespace cssfilter::lower
