// The importer's duplicate test and its name conversion: a text met before
// is known to the style sheet, units are found as units (so two texts that
// convert alike are one style), and the conversion gives every unit of the
// text and one zero unit, stopping at a zero byte as a conversion of a
// terminated text does.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "import/converted_names.h"
#include "import/wide_text.h"
#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"

namespace cssfilter {
namespace {

using namespace std::string_view_literals;

WideUnits unitsOf(std::initializer_list<unsigned> units) {
    WideUnits wide;
    for (unsigned unit : units) wide.push_back(static_cast<WCHAR>(unit));
    return wide;
}

// Host records hold the units low byte first, whatever the machine's order;
// the buffer keeps its capacity and is cut to the new length.
TEST(ImportNameConversion, UnitsBecomeLittleEndianBytes) {
    EXPECT_EQ(littleEndianBytes(unitsOf({'p', 0})), (std::vector<std::uint8_t>{'p', 0, 0, 0}));
    EXPECT_EQ(littleEndianBytes(unitsOf({0x20AC, 0x00E9, 0xFFFF, 0x0100, 0})),
              (std::vector<std::uint8_t>{0xAC, 0x20, 0xE9, 0x00, 0xFF, 0xFF, 0x00, 0x01, 0, 0}));
    EXPECT_TRUE(littleEndianBytes(WideUnits()).empty());
    std::vector<std::uint8_t> reused(100, 0xEE);
    littleEndianBytes(unitsOf({'a', 'b', 0}), reused);
    EXPECT_EQ(reused, (std::vector<std::uint8_t>{'a', 0, 'b', 0, 0, 0}));
    littleEndianBytes(WideUnits(), reused);
    EXPECT_TRUE(reused.empty());
    // The view gives the same bytes, whether or not it had to copy them.
    for (const WideUnits& units : {unitsOf({0x20AC, 'x', 0xFFFF, 0}), unitsOf({'p', 0}), WideUnits()}) {
        std::vector<std::uint8_t> scratch;
        const ConstBytes view = littleEndianView(units, scratch);
        EXPECT_EQ(std::vector<std::uint8_t>(view.begin(), view.end()), littleEndianBytes(units));
    }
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

TEST(ImportConvertedNames, UnitsAreFoundExactly) {
    ConvertedNames names;
    EXPECT_FALSE(names.contains(toWide("p")));
    names.add(toWide("p"));
    names.add(toWide(".note"));
    EXPECT_TRUE(names.contains(unitsOf({'p', 0})));
    EXPECT_TRUE(names.contains(unitsOf({'.', 'n', 'o', 't', 'e', 0})));
    EXPECT_FALSE(names.contains(unitsOf({'P', 0})));
    EXPECT_FALSE(names.contains(unitsOf({'p'})));
    EXPECT_FALSE(names.contains(unitsOf({'.', 'n', 'o', 't', 0})));
}

// Names given with their text are keyed by the text when the units are its
// own bytes; any way of giving the same units finds them, and units that
// differ anywhere (a unit of 0x80 and more, a missing zero unit, a text
// that converted to other units) are other names.
TEST(ImportConvertedNames, TextHintsNeverChangeWhatIsTheSameName) {
    struct Case {
        std::string_view addedText;
        WideUnits addedUnits;
        std::string_view askedText;
        WideUnits askedUnits;
        bool same;
    };
    const Case cases[] = {
        {"p", unitsOf({'p', 0}), "", unitsOf({'p', 0}), true},
        {"", unitsOf({'p', 0}), "p", unitsOf({'p', 0}), true},
        // A text whose bytes became other units (as a multi-byte code page
        // may make "?" of a stray byte) is the name of those units.
        {"a\x81", unitsOf({'a', '?', 0}), "a?", unitsOf({'a', '?', 0}), true},
        {"a?", unitsOf({'a', '?', 0}), "a\x81", unitsOf({'a', 0x81, 0}), false},
        {"caf\xE9", unitsOf({'c', 'a', 'f', 0xE9, 0}), "", unitsOf({'c', 'a', 'f', 0xE9, 0}), true},
        {"caf\xE9", unitsOf({'c', 'a', 'f', 0xE9, 0}), "cafe", unitsOf({'c', 'a', 'f', 'e', 0}), false},
        // A unit whose low byte is an ASCII letter is not that letter.
        {"", unitsOf({0x170, 0}), "p", unitsOf({'p', 0}), false},
        {"p", unitsOf({'p', 0}), "", unitsOf({'p'}), false},
        {"", unitsOf({0}), "", unitsOf({0}), true},
        {"", unitsOf({0}), "", WideUnits(), false},
        {"", WideUnits(), "", WideUnits(), true},
    };
    for (const Case& c : cases) {
        ConvertedNames names;
        names.add(c.addedText, c.addedUnits);
        EXPECT_EQ(names.contains(c.askedText, c.askedUnits), c.same) << c.addedText << " / " << c.askedText;
        EXPECT_EQ(names.contains(c.askedUnits), c.same) << c.addedText << " / " << c.askedText;
        EXPECT_TRUE(names.contains(c.addedUnits));
    }
}

// More names than one chunk of copied units holds, and a name longer than
// a chunk: all kept.
TEST(ImportConvertedNames, ManyAndLongNamesAreKept) {
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) texts.push_back(".style-" + std::to_string(i));
    texts.push_back(std::string(70000, 'x'));
    ConvertedNames names;
    for (const std::string& text : texts) names.add(toWide(text));
    for (const std::string& text : texts) ASSERT_TRUE(names.contains(toWide(text))) << text.size();
    EXPECT_FALSE(names.contains(toWide(".style-20000")));
}

// A text met again is a duplicate found by the style sheet: it has asked for
// the text's declarations.
TEST(ImportConvertedNames, TheStyleSheetKnowsTheTextsAskedFor) {
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet("p { color: red } .x { }", sheet), ScanOutcome::Complete);
    EXPECT_FALSE(sheet.hasDeclarationsFor("p"));
    sheet.declarationsFor("p");
    sheet.declarationsFor("h9");
    EXPECT_TRUE(sheet.hasDeclarationsFor("p"));
    EXPECT_TRUE(sheet.hasDeclarationsFor("h9"));
    EXPECT_FALSE(sheet.hasDeclarationsFor(".x"));
    EXPECT_FALSE(sheet.hasDeclarationsFor("P"));
}

}  // namespace
}  // namespace cssfilter
