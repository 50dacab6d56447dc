// Reading numbers out of value texts, and narrowing them, without undefined
// behaviour on any input.
//
// Value texts are read the way the C library's atoi and atof read them (a
// prefix, leading white space skipped), but results are pinned: integers
// saturate at the 32-bit range instead of overflowing, and a double turned
// into a 32-bit integer truncates toward zero and saturates (NaN gives 0).
#pragma once

#include <cstdint>
#include <string_view>

namespace cssfilter {

// The decimal integer at the start of `text` as atoi reads it (white space,
// one optional sign, digits), saturated at INT32_MIN / INT32_MAX. 0 when
// there is no digit.
std::int32_t readLeadingInt(std::string_view text);

// The number at the start of `text` as atof reads it ("C" locale). 0 when
// there is none; +-HUGE_VAL when it is too large.
double readLeadingDouble(std::string_view text);

// Truncation toward zero, saturated at the 32-bit range; NaN gives 0.
std::int32_t truncateToInt32(double value);

// x > 0: the integer part of x + 0.5; otherwise the integer part of x - 0.5
// (halves go away from zero), saturated like truncateToInt32.
std::int32_t roundHalfAway(double value);

// Negation without overflow: computed in 64 bits, so -INT32_MIN is 2^31.
constexpr std::int64_t negateWide(std::int32_t value) { return -static_cast<std::int64_t>(value); }

// The low 16 bits of a wide value, for the 16-bit fields of host records.
constexpr std::uint16_t low16(std::int64_t value) {
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu);
}

}  // namespace cssfilter
