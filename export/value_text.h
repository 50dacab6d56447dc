// The value texts of exported declarations, built in a small fixed buffer
// so that making a declaration costs no heap work beyond the declaration.
//
//   points:  twips / 20 as the default six-digit floating-point formatting
//            writes it; for 16-bit twips values that is exact (30 -> 1.5,
//            283 -> 14.15, -360 -> -18, 0 -> 0);
//   integer: plain decimal;
//   color:   "#" and the red, green and blue bytes of a COLORREF
//            (0x00BBGGRR) as two upper-case hex digits each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cssfilter {

class ValueText {
public:
    // Longer than any value the conversion makes: four points values with
    // units and blanks need at most 39 bytes, a face name 32.
    static constexpr std::size_t kCapacity = 96;

    ValueText& append(std::string_view text);
    ValueText& appendPoints(std::int32_t twips);
    ValueText& appendInteger(std::int32_t value);
    ValueText& appendHexColor(std::uint32_t color);

    std::string_view view() const { return {text_, length_}; }
    bool empty() const { return length_ == 0; }

private:
    char text_[kCapacity];
    std::size_t length_ = 0;
};

std::string formatPoints(std::int32_t twips);
std::string formatInteger(std::int32_t value);
std::string formatHexColor(std::uint32_t color);

}  // namespace cssfilter
