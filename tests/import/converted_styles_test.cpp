// What the importer remembers between names: a name is claimed once by its
// units (so two texts that convert alike are one style, and p and P are
// two), and the declarations of a text merge the same whether or not its
// rules are shared by other selectors.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/property_ids.h"
#include "import/converted_styles.h"
#include "import/wide_text.h"
#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"

namespace cssfilter {
namespace {

std::vector<std::uint8_t> bytesOf(std::initializer_list<unsigned> units) {
    WideUnits wide;
    for (unsigned unit : units) wide.push_back(static_cast<WCHAR>(unit));
    return littleEndianBytes(wide);
}

// Units that differ anywhere (a unit of 0x80 and more, a unit whose low
// byte is an ASCII letter, a missing zero unit) are other names.
TEST(ImportConvertedStyles, NamesAreClaimedOnceByTheirUnits) {
    const std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> differentPairs[] = {
        {bytesOf({'p', 0}), bytesOf({'P', 0})},
        {bytesOf({'p', 0}), bytesOf({0x170, 0})},
        {bytesOf({'p', 0}), bytesOf({'p'})},
        {bytesOf({'c', 'a', 'f', 0xE9, 0}), bytesOf({'c', 'a', 'f', 'e', 0})},
        {bytesOf({0}), {}},
    };
    for (const auto& [first, second] : differentPairs) {
        ConvertedStyles converted;
        EXPECT_TRUE(converted.claimName(first));
        EXPECT_FALSE(converted.claimName(first)) << "claimed twice";
        EXPECT_TRUE(converted.claimName(second));
        EXPECT_FALSE(converted.claimName(second));
    }
    // Texts that convert to the same units are one name.
    ConvertedStyles converted;
    std::vector<std::uint8_t> scratch;
    EXPECT_TRUE(converted.claimName(littleEndianView(toWide("a"), scratch)));
    EXPECT_FALSE(converted.claimName(littleEndianView(toWide(std::string_view("a\0b", 3)), scratch)));
}

TEST(ImportConvertedStyles, ATextIsMetOnce) {
    ConvertedStyles converted;
    const std::string p = "p";
    EXPECT_TRUE(converted.meetText(p));
    EXPECT_TRUE(converted.meetText("P"));
    EXPECT_FALSE(converted.meetText(p));
    EXPECT_FALSE(converted.meetText(std::string_view("p")));
    EXPECT_TRUE(converted.meetText(std::string_view("p\0", 2)));
}

TEST(ImportConvertedStyles, ManyAndLongNamesAreKept) {
    std::vector<std::vector<std::uint8_t>> names;
    for (int i = 0; i < 20000; ++i) names.push_back(littleEndianBytes(toWide(".style-" + std::to_string(i))));
    names.push_back(littleEndianBytes(toWide(std::string(70000, 'x'))));
    ConvertedStyles converted;
    for (const auto& name : names) ASSERT_TRUE(converted.claimName(name));
    for (const auto& name : names) ASSERT_FALSE(converted.claimName(name)) << name.size();
    EXPECT_TRUE(converted.claimName(littleEndianBytes(toWide(".style-20000"))));
}

// A shared rule adds its merged set, which must be what its declarations
// one by one give: the last value of each property, in rule order.
TEST(ImportConvertedStyles, MergedDeclarationsEqualThePlainMerge) {
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet("p, h1 { color: red; margin-left: 1pt; color: blue }\n"
                              "p { margin-left: 2pt }\n"
                              "h1, h2, p { font-weight: bold; margin-left: 3pt }\n"
                              "h2 { color: green }",
                              sheet),
              ScanOutcome::Complete);
    ConvertedStyles converted;
    for (const char* text : {"p", "h1", "h2", "h3", "p", "h1"}) {
        DeclarationSet merged(text);
        converted.mergeDeclarations(sheet, text, merged);
        const DeclarationSet plain = sheet.declarationsFor(text);
        EXPECT_EQ(merged.entries(), plain.entries()) << text;
        EXPECT_EQ(merged.name(), text);
    }
    DeclarationSet p("p");
    converted.mergeDeclarations(sheet, "p", p);
    EXPECT_EQ(p.valueOf(Property::Color), "blue");
    EXPECT_EQ(p.valueOf(Property::MarginLeft), "3pt");
}

TEST(ImportConvertedStyles, OnlyASharedRuleOfATextCounts) {
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet("a, b { color: red } c { color: red } a2, b { color: blue }", sheet),
              ScanOutcome::Complete);
    EXPECT_EQ(ConvertedStyles::onlySharedRuleOf(sheet, "a"), 0u);
    EXPECT_EQ(ConvertedStyles::onlySharedRuleOf(sheet, "a2"), 2u);
    EXPECT_FALSE(ConvertedStyles::onlySharedRuleOf(sheet, "b")) << "two rules carry it";
    EXPECT_FALSE(ConvertedStyles::onlySharedRuleOf(sheet, "c")) << "a rule of its own";
    EXPECT_FALSE(ConvertedStyles::onlySharedRuleOf(sheet, "d"));

    ConvertedStyles converted;
    EXPECT_EQ(converted.recordOfSharedRule(0), nullptr);
    StyleRecordFields fields = importDefaults();
    fields.fontSize = -240;
    const std::vector<std::uint8_t> attributes = {1, 2, 3};
    converted.keepRecordOfSharedRule(0, fields, attributes);
    ASSERT_NE(converted.recordOfSharedRule(0), nullptr);
    EXPECT_EQ(converted.recordOfSharedRule(0)->attributes, attributes);
    EXPECT_EQ(converted.recordOfSharedRule(0)->fields, fields);
    EXPECT_EQ(converted.recordOfSharedRule(2), nullptr);
}

}  // namespace
}  // namespace cssfilter
