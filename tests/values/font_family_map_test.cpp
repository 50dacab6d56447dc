// The generic font families and the fonts that stand for them.
#include <gtest/gtest.h>

#include <string_view>

#include "values/font_family_map.h"

namespace cssfilter {
namespace {

struct FamilyCase {
    std::string_view name;
    std::string_view font;
};

// A name that is not a key comes back unchanged, so the pass-through rows, the empty name among
// them, expect the font to equal the name.
TEST(FontFamilyMap, MapsTheFiveGenericFamiliesAndPassesOthersThrough) {
    const FamilyCase cases[] = {
        {"serif", "Times New Roman"},
        {"sans-serif", "Arial"},
        {"cursive", "Comic Sans MS"},
        {"fantasy", "Impact"},
        {"monospace", "Courier New"},
        // Exact match only: case and spaces count.
        {"Serif", "Serif"},
        {"serif ", "serif "},
        {" serif", " serif"},
        {"MONOSPACE", "MONOSPACE"},
        {"Verdana", "Verdana"},
        {"Courier New", "Courier New"},
        {"sans", "sans"},
        {"", ""},
    };
    for (const FamilyCase& c : cases) EXPECT_EQ(mapFontFamily(c.name), c.font) << '"' << c.name << '"';
}

// Without a map, names pass through instead of failing. The map is destroyed first and rebuilt
// second, so that it exists again when the test ends and other tests in the process still find it.
TEST(FontFamilyMap, MapExistsBetweenLoadAndUnload) {
    destroyFontFamilyMap();
    EXPECT_EQ(mapFontFamily("serif"), "serif");
    buildFontFamilyMap();
    EXPECT_EQ(mapFontFamily("serif"), "Times New Roman");
}

}  // namespace
}  // namespace cssfilter
