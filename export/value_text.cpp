/*
 * Each formatter builds its characters in a local array and passes them to append, which alone
 * checks the remaining room and moves the length. Returning the same object lets a unit follow its
 * number in one chain.
 */
#include "export/value_text.h"

#include <algorithm>
#include <charconv>

#include "base/invariant.h"

namespace cssfilter {

ValueText& ValueText::append(std::string_view text) {
    // Subtracting from the capacity cannot wrap, since length_ never exceeds it.
    requireInvariant(text.size() <= kCapacity - length_, "a value text fits its buffer");
    std::copy(text.begin(), text.end(), text_ + length_);
    length_ += text.size();
    return *this;
}

ValueText& ValueText::appendInteger(std::int32_t value) {
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

// A twentieth is a multiple of 0.05, so the quotient has at most two
// decimals; the default formatting drops trailing zeros and the point.
ValueText& ValueText::appendPoints(std::int32_t twips) {
    // Widened first, because the lowest 32-bit value has no positive counterpart.
    const std::int64_t wide = twips;
    const std::int64_t magnitude = wide < 0 ? -wide : wide;
    // Written apart from the quotient, which loses the sign below one point: -5 gives "-0.25".
    if (wide < 0) append("-");
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, magnitude / 20);
    append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    // 283 leaves 3, hence 15 and ".15"; 30 leaves 10, hence 50 and ".5".
    const auto hundredths = static_cast<int>(magnitude % 20) * 5;
    if (hundredths == 0) return *this;
    const char fraction[3] = {'.', static_cast<char>('0' + hundredths / 10), static_cast<char>('0' + hundredths % 10)};
    return append(std::string_view(fraction, hundredths % 10 == 0 ? 2 : 3));
}

ValueText& ValueText::appendHexColor(std::uint32_t color) {
    constexpr char hex[] = "0123456789ABCDEF";
    char text[7] = {'#'};
    for (int i = 0; i < 3; ++i) {
        // Lowest byte first, so 0x00FF8000 becomes "#0080FF"; the top byte is ignored.
        const auto byte = static_cast<unsigned>((color >> (8 * i)) & 0xFFu);
        text[1 + 2 * i] = hex[byte >> 4];
        text[2 + 2 * i] = hex[byte & 0xFu];
    }
    return append(std::string_view(text, sizeof text));
}

// The string copies the characters before the temporary buffer dies.
std::string formatPoints(std::int32_t twips) { return std::string(ValueText().appendPoints(twips).view()); }

std::string formatInteger(std::int32_t value) { return std::string(ValueText().appendInteger(value).view()); }

std::string formatHexColor(std::uint32_t color) { return std::string(ValueText().appendHexColor(color).view()); }

}  // namespace cssfilter
