#include "import/wide_text.h"

#include <climits>

namespace cssfilter {

WideUnits toWide(std::string_view text) {
    if (text.size() >= static_cast<std::size_t>(INT_MAX)) return {};
    const std::string terminated(text);  // the conversion reads up to the zero byte
    WideUnits units(text.size() + 1, WCHAR{0});
    const int written = MultiByteToWideChar(CP_ACP, 0, terminated.c_str(), -1, units.data(),
                                            static_cast<int>(units.size()));
    if (written <= 0) return {};
    units.resize(static_cast<std::size_t>(written));
    return units;
}

std::vector<std::uint8_t> littleEndianBytes(const WideUnits& units) {
    std::vector<std::uint8_t> bytes(2 * units.size(), 0);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<std::uint16_t>(units[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
    return bytes;
}

}  // namespace cssfilter
