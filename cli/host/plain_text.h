// Small text helpers that the command's parts share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cssfilter::cli {

// "1 rule", "3 rules".
std::string plural(std::size_t n, const char* one, const char* many);

// The text without white space at either end.
std::string_view trimmed(std::string_view text);

}  // namespace cssfilter::cli
