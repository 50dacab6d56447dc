// The importer's duplicate test and its name conversion: a text is found as
// the very text, units as units (so two texts that convert alike are one
// style), and the conversion gives every unit of the text and one zero unit,
// stopping at a zero byte as a conversion of a terminated text does.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "import/converted_names.h"
#include "import/wide_text.h"

namespace cssfilter {
namespace {

using namespace std::string_view_literals;

WideUnits unitsOf(std::initializer_list<unsigned> units) {
    WideUnits wide;
    for (unsigned unit : units) wide.push_back(static_cast<WCHAR>(unit));
    return wide;
}

TEST(ImportNameConversion, GivesTheUnitsAndOneZeroUnit) {
    EXPECT_EQ(toWide("p"), unitsOf({'p', 0}));
    EXPECT_EQ(toWide(""), unitsOf({0}));
    EXPECT_EQ(toWide("caf\xE9"), unitsOf({'c', 'a', 'f', 0xE9, 0}));
    EXPECT_EQ(toWide("\x80.x"), unitsOf({0x20AC, '.', 'x', 0}));  // the euro sign of Windows-1252
    EXPECT_EQ(toWide("ab\0cd"sv), unitsOf({'a', 'b', 0}));
    const std::string longName(40000, 'n');
    EXPECT_EQ(toWide(longName).size(), 40001u);
}

TEST(ImportConvertedNames, TextsAndUnitsAreFoundExactly) {
    ConvertedNames names;
    const std::string p = "p", dotted = ".note";
    EXPECT_FALSE(names.containsText(p));
    names.add(p, toWide(p));
    names.add(dotted, toWide(dotted));
    EXPECT_TRUE(names.containsText("p"));
    EXPECT_TRUE(names.containsText(".note"));
    EXPECT_FALSE(names.containsText("P"));
    EXPECT_FALSE(names.containsText(".not"));
    EXPECT_TRUE(names.containsUnits(unitsOf({'p', 0})));
    EXPECT_TRUE(names.containsUnits(unitsOf({'.', 'n', 'o', 't', 'e', 0})));
    EXPECT_FALSE(names.containsUnits(unitsOf({'P', 0})));
    EXPECT_FALSE(names.containsUnits(unitsOf({'p'})));
}

// More names than one chunk of copied units holds, and a name longer than
// a chunk: all kept.
TEST(ImportConvertedNames, ManyAndLongNamesAreKept) {
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) texts.push_back(".style-" + std::to_string(i));
    texts.push_back(std::string(70000, 'x'));
    ConvertedNames names;
    for (const std::string& text : texts) names.add(text, toWide(text));
    for (const std::string& text : texts) {
        ASSERT_TRUE(names.containsText(text)) << text.size();
        ASSERT_TRUE(names.containsUnits(toWide(text))) << text.size();
    }
    EXPECT_FALSE(names.containsText(".style-20000"));
}

}  // namespace
}  // namespace cssfilter
