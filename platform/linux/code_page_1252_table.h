// Windows-1252, the ANSI code page of the filter's text, as Windows defines it.
//
// Bytes 0x00-0x7F and 0xA0-0xFF are the Unicode characters of the same
// number. The table below gives the 32 bytes 0x80-0x9F. The five bytes that
// Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// C1 control characters of the same number, in both directions, as on Windows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace cssfilter::codepage1252 {

inline constexpr std::array<char16_t, 32> highControlRange = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',  // 0x80
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',  // 0x88
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',  // 0x90
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',  // 0x98
};

inline constexpr unsigned char firstMappedByte = 0x80;

// A character above U+00FF and its byte.
struct WideMapping {
    char16_t unit;
    unsigned char byte;
};

// The characters of 0x80-0x9F that lie above U+00FF, sorted by character
// for binary search.
inline constexpr std::size_t wideMappingCount = 27;

constexpr std::array<WideMapping, wideMappingCount> makeWideMappings() {
    std::array<WideMapping, wideMappingCount> mappings{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < highControlRange.size(); ++i) {
        if (highControlRange[i] > 0xFF) {
            mappings[count++] = {highControlRange[i], static_cast<unsigned char>(firstMappedByte + i)};
        }
    }
    std::sort(mappings.begin(), mappings.end(),
              [](const WideMapping& a, const WideMapping& b) { return a.unit < b.unit; });
    return mappings;
}

inline constexpr std::array<WideMapping, wideMappingCount> wideMappings = makeWideMappings();

static_assert(std::none_of(wideMappings.begin(), wideMappings.end(),
                           [](const WideMapping& m) { return m.unit == 0; }),
              "wideMappingCount is the number of characters above U+00FF in the table");

}  // namespace cssfilter::codepage1252
