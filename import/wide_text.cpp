#include "import/wide_text.h"

#include <bit>
#include <climits>
#include <cstring>

namespace cssfilter {

WideUnits toWide(std::string_view text) {
    WideUnits units;
    toWide(text, units);
    return units;
}

void toWide(std::string_view text, WideUnits& units) {
    units.clear();
    if (text.size() >= static_cast<std::size_t>(INT_MAX)) return;
    // Read up to a zero byte, as a conversion of a terminated text would,
    // and give the terminating zero unit such a conversion writes.
    text = text.substr(0, text.find('\0'));
    units.resize(text.size() + 1, WCHAR{0});
    if (text.empty()) return;
    const int written = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), units.data(),
                                            static_cast<int>(text.size()));
    if (written <= 0) {
        units.clear();
        return;
    }
    units.resize(static_cast<std::size_t>(written) + 1);
    units.back() = WCHAR{0};
}

std::vector<std::uint8_t> littleEndianBytes(const WideUnits& units) {
    std::vector<std::uint8_t> bytes;
    littleEndianBytes(units, bytes);
    return bytes;
}

void littleEndianBytes(const WideUnits& units, std::vector<std::uint8_t>& bytes) {
    bytes.resize(2 * units.size());
    static_assert(sizeof(WCHAR) == 2);
    if constexpr (std::endian::native == std::endian::little) {
        // The units are laid out as the host wants them already.
        if (!units.empty()) std::memcpy(bytes.data(), units.data(), bytes.size());
        return;
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<std::uint16_t>(units[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
}

ConstBytes littleEndianView(const WideUnits& units, std::vector<std::uint8_t>& scratch) {
    if constexpr (std::endian::native == std::endian::little) {
        // Reading an object's bytes through unsigned char is always allowed.
        return ConstBytes(reinterpret_cast<const std::uint8_t*>(units.data()), 2 * units.size());
    }
    littleEndianBytes(units, scratch);
    return ConstBytes(scratch);
}

}  // namespace cssfilter
