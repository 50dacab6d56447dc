// The information record of GetFilterInfo, laid out byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "hostdata/host_versions.h"

namespace cssfilter {

constexpr std::size_t kFilterInfoBytes = 56;

// The full record with `size` = min(reservedSize, 56).
std::array<std::uint8_t, kFilterInfoBytes> buildFilterInfo(std::uint32_t reservedSize);

}  // namespace cssfilter
