// Narrow text in the system's ANSI code page turned into UTF-16, for the
// style names and face names of host records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/little_endian.h"
#include "platform/win32.h"

namespace cssfilter {

using WideUnits = std::basic_string<WCHAR>;

// Every unit that the conversion writes, the terminating zero unit included
// (so one unit longer than a single-byte text); empty when it fails.
WideUnits toWide(std::string_view text);
// The same into `units`, which keeps its capacity from name to name.
void toWide(std::string_view text, WideUnits& units);

// The units as little-endian bytes, as host records hold them.
std::vector<std::uint8_t> littleEndianBytes(const WideUnits& units);
// The same into `bytes`, which is resized to fit (and keeps its capacity).
void littleEndianBytes(const WideUnits& units, std::vector<std::uint8_t>& bytes);
// The units' little-endian bytes, valid while both arguments are unchanged:
// on a little-endian machine the units' own bytes, with no copy; elsewhere
// `scratch`, filled by littleEndianBytes.
ConstBytes littleEndianView(const WideUnits& units, std::vector<std::uint8_t>& scratch);

}  // namespace cssfilter
