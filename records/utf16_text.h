// UTF-16 texts of host records (style and section names) as UTF-8, for
// hosts and tools that show them.
#pragma once

#include <string>
#include <string_view>

#include "base/little_endian.h"

namespace cssfilter::records {

// The units as UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view units);

// `units` UTF-16LE units from `offset`, up to the first zero unit or the end
// of `bytes`. `terminated` tells whether a zero unit was met.
std::u16string readUtf16(ConstBytes bytes, std::size_t offset, std::size_t units, bool* terminated = nullptr);

// One code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace cssfilter::records
