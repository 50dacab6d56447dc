#include "cli/css_text.h"

#include <climits>
#include <vector>

#include "platform/win32.h"

namespace cssfilter::cli {
namespace {

// The UTF-16 units after the byte-order mark, up to the first zero unit,
// followed by one zero unit. A trailing odd byte is no unit.
std::u16string unitsAfterMark(const Bytes& input, bool bigEndian) {
    std::u16string units;
    for (std::size_t at = 2; at + 1 < input.size(); at += 2) {
        const auto first = input[at];
        const auto second = input[at + 1];
        const auto unit = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return units;
}

}  // namespace

std::optional<CssText> cssTextOf(const Bytes& input) {
    if (input.empty() || input[0] == 0) return std::nullopt;
    const bool littleEndian = input.size() >= 2 && input[0] == 0xFF && input[1] == 0xFE;
    const bool bigEndian = input.size() >= 2 && input[0] == 0xFE && input[1] == 0xFF;
    if (!littleEndian && !bigEndian) {
        std::string narrow;
        for (const std::uint8_t byte : input) {
            if (byte == 0) break;
            narrow.push_back(static_cast<char>(byte));
        }
        return CssText{std::move(narrow), false};
    }
    // As the importer does: the units and their terminating zero into a
    // buffer of one byte per unit (the mark's place holds the zero).
    const std::u16string units = unitsAfterMark(input, bigEndian);
    if (units.size() >= static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int count = static_cast<int>(units.size()) + 1;
    std::vector<char> narrow(static_cast<std::size_t>(count));
    if (WideCharToMultiByte(CP_ACP, 0, units.c_str(), count, narrow.data(), count, nullptr, nullptr) == 0) {
        return std::nullopt;
    }
    return CssText{std::string(narrow.data()), true};
}

}  // namespace cssfilter::cli
