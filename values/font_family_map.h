// The map from the five CSS generic font families to installed Windows
// fonts, built at load.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cssfilter {

void buildFontFamilyMap();
void destroyFontFamilyMap();

// The mapped font name for a generic family name (exact match), else the
// name itself.
std::string mapFontFamily(std::string_view name);

// The generic families and their fonts, for the reference of the CSS the
// filter reads.
struct FontFamilyEntry {
    std::string_view family;
    std::string_view font;
};
std::span<const FontFamilyEntry> genericFontFamilies();

}  // namespace cssfilter
