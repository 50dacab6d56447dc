// Placeholder until the font family map lands.
#include "values/font_family_map.h"

namespace cssfilter {
void buildFontFamilyMap() {}
void destroyFontFamilyMap() {}
std::string mapFontFamily(std::string_view name) { return std::string(name); }
}  // namespace cssfilter
