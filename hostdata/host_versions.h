// The versions of host style data that the filter reads: what GetFilterInfo
// announces and what export accepts in a container's header.
#pragma once

#include <cstdint>

namespace cssfilter {

constexpr std::uint32_t kLowestHostVersion = 900;
constexpr std::uint32_t kHighestHostVersion = 1800;

}  // namespace cssfilter
