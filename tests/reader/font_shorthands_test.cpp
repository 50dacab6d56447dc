// font-family keeps the first family; font sets style, variant, weight,
// size, line height and that first family from the words it knows.
#include <gtest/gtest.h>

#include "reader/shorthand_handlers.h"
#include "shorthand_fixture.h"

namespace cssfilter {
namespace {

using shorthand_test::expand;
using shorthand_test::expectExpansions;
using shorthand_test::Lines;

// Runs the font-family and font handlers on raw value text and compares the declarations that come
// out, in order. Table rows hold a property, its handler, the value text and the expected
// declarations; they have no place for leftover words, so the later tests call expand and check
// unusedWords as well. An empty expected list means the value yields no declaration, as for a
// blank value or an empty first family.
TEST(FontFamily, KeepsTheFirstFamilyWithoutQuotes) {
    // A comma inside quotes belongs to the name, so 'Arial, Helvetica' x gives Arial, Helvetica
    // and drops the x. Spaces are trimmed inside the quotes too, and a missing closing quote still
    // yields the name. With ", Arial" the first family is empty and the second is not tried in its
    // place.
    expectExpansions({
        {"font-family", expandFontFamily, "'Times New Roman', serif", {"font-family: Times New Roman"}},
        {"font-family", expandFontFamily, "\"Times New Roman\", serif", {"font-family: Times New Roman"}},
        {"font-family", expandFontFamily, "Arial, Helvetica, sans-serif", {"font-family: Arial"}},
        {"font-family", expandFontFamily, "'Comic Sans MS'", {"font-family: Comic Sans MS"}},
        {"font-family", expandFontFamily, "Verdana", {"font-family: Verdana"}},
        {"font-family", expandFontFamily, "Times New Roman  ", {"font-family: Times New Roman"}},
        {"font-family", expandFontFamily, "  Arial ,x", {"font-family: Arial"}},
        {"font-family", expandFontFamily, "' Arial ', x", {"font-family: Arial"}},
        {"font-family", expandFontFamily, "'Arial", {"font-family: Arial"}},
        {"font-family", expandFontFamily, "'Arial, Helvetica' x", {"font-family: Arial, Helvetica"}},
        {"font-family", expandFontFamily, "SERIF", {"font-family: SERIF"}},
        {"font-family", expandFontFamily, ", Arial", {}},
        {"font-family", expandFontFamily, "''", {}},
        {"font-family", expandFontFamily, "   ", {}},
        {"font-family", expandFontFamily, "", {}},
    });
}

// Declarations follow word order, not a fixed longhand order: "Arial bold" gives the family before
// the weight. Sizes and keywords come out in lower case (10PT becomes 10pt) while the family keeps
// its case. A word that is not recognised becomes the family, which is why "large Arial" yields
// the family large.
TEST(FontShorthand, SortsItsWordsIntoTheFontLonghands) {
    expectExpansions({
        {"font", expandFont, "bold italic 12pt/14pt Arial, sans-serif",
         {"font-weight: bold", "font-style: italic", "font-size: 12pt", "line-height: 14pt", "font-family: Arial"}},
        {"font", expandFont, "12pt 'Times New Roman'", {"font-size: 12pt", "font-family: Times New Roman"}},
        {"font", expandFont, "12pt \"Times New Roman\", serif", {"font-size: 12pt", "font-family: Times New Roman"}},
        {"font", expandFont, "Bold 10PT Verdana", {"font-weight: bold", "font-size: 10pt", "font-family: Verdana"}},
        {"font", expandFont, "12 Arial", {"font-size: 12", "font-family: Arial"}},
        // The line height 1.5 is no length; the validator drops it.
        {"font", expandFont, "12px/1.5 Arial", {"font-size: 12px", "font-family: Arial"}},
        {"font", expandFont, "large Arial", {"font-family: large"}},
        {"font", expandFont, "normal small-caps 900 9pt Courier",
         {"font-style: normal", "font-variant: small-caps", "font-weight: 900", "font-size: 9pt",
          "font-family: Courier"}},
        {"font", expandFont, "Arial bold", {"font-family: Arial", "font-weight: bold"}},
        {"font", expandFont, "Arial Verdana", {"font-family: Arial"}},
        {"font", expandFont, "LIGHT OBLIQUE 1EM Georgia",
         {"font-weight: light", "font-style: oblique", "font-size: 1em", "font-family: Georgia"}},
        {"font", expandFont, "12pt  \t Arial", {"font-size: 12pt", "font-family: Arial"}},
        {"font", expandFont, "inherit", {"font-family: inherit"}},
        {"font", expandFont, "bold", {"font-weight: bold"}},
    });
}

// The rest of a quoted family is part of the family kept, so it is not
// reported; the families after it are.
TEST(FontShorthand, ReportsWordsThatFitNothingOnceTheFamilyIsTaken) {
    // The bold after the closing quote still sets the weight, because taking the family ends only
    // the search for a family, not the sorting of later words.
    auto result = expand(expandFont, "12pt 'Times New Roman' bold Arial");
    EXPECT_EQ(result.declarations,
              (Lines{"font-size: 12pt", "font-family: Times New Roman", "font-weight: bold"}));
    EXPECT_EQ(result.unusedWords, (Lines{"font: Arial"}));

    // Bold stands inside the quotes here, so it must stay part of the name and not become a
    // font-weight.
    result = expand(expandFont, "12pt \"Arial Bold\", serif");
    EXPECT_EQ(result.declarations, (Lines{"font-size: 12pt", "font-family: Arial Bold"}));
    EXPECT_EQ(result.unusedWords, (Lines{"font: serif"}));
}

// The lone comma is taken as the family candidate and comes out empty. Arial is not tried after
// it, so both words end up unused and nothing is declared.
TEST(FontShorthand, AnEmptyFamilyCandidateStillEndsTheFamilySearch) {
    auto result = expand(expandFont, ", Arial");
    EXPECT_TRUE(result.declarations.empty());
    EXPECT_EQ(result.unusedWords, (Lines{"font: ,", "font: Arial"}));
}

}  // namespace
}  // namespace cssfilter
