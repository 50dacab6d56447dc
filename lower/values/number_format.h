// Numbers written the way the filter reads them: plain decimals, no
// exponent, no plus sign.
#pragma once

#include <optional>
#include <string>

namespace cssfilter::lower {

// Larger numbers are not written: no length, colour or count of a style
// sheet needs them, and the filter reads numbers into 32-bit twips.
constexpr double kLargestWrittenNumber = 1e9;

// `value` rounded half away from zero to four decimals (a twentieth of a
// twip in points), written without trailing zeros: 12, 10.5, 0.0625, -3.
// "0" for anything that rounds to zero. None for NaN, infinities and
// magnitudes above kLargestWrittenNumber.
std::optional<std::string> formatNumber(double value);

// The same appended to `out`; false, with nothing appended, where
// formatNumber gives none.
bool appendNumber(std::string& out, double value);

// Whether appendNumber writes `value` as "1".
bool writtenAsOne(double value);

}  // namespace cssfilter::lower
