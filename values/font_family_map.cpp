// The five CSS generic font families and the installed Windows fonts that
// stand for them. The map is put in place at load and taken away at unload;
// between the two it is only read. Matching is exact: letter case and
// surrounding spaces count, so "Serif" passes through unchanged.
#include "values/font_family_map.h"

#include <array>
#include <span>

namespace cssfilter {
namespace {

constexpr std::array<FontFamilyEntry, 5> kGenericFamilies{{
    {"serif", "Times New Roman"},
    {"sans-serif", "Arial"},
    {"cursive", "Comic Sans MS"},
    {"fantasy", "Impact"},
    {"monospace", "Courier New"},
}};

// Empty until the library is loaded.
std::span<const FontFamilyEntry> fontFamilyMap;

}  // namespace

void buildFontFamilyMap() { fontFamilyMap = kGenericFamilies; }

void destroyFontFamilyMap() { fontFamilyMap = {}; }

std::string mapFontFamily(std::string_view name) {
    for (const FontFamilyEntry& entry : fontFamilyMap) {
        if (entry.family == name) return std::string(entry.font);
    }
    return std::string(name);
}

std::span<const FontFamilyEntry> genericFontFamilies() { return kGenericFamilies; }

}  // namespace cssfilter
