// Character fields: face names (mapped generic families, cut at 32), sizes
// (absolute, keywords, relative records, saturation), weight, italic,
// decorations and colours, with the opacity of an rgba() background.
#include <gtest/gtest.h>

#include <string>

#include "hostdata/style_record.h"
#include "import_runner.h"

namespace cssfilter::test_support {
namespace {

namespace R = StyleRecord;
namespace Char = StyleRecord::CharMask;

// One row of the face table: the CSS value is spliced into a font-family declaration, and the same
// ASCII name is expected in both the byte field and the UTF-16 field.
struct FaceCase {
    const char* value;
    const char* face;
};

class FaceTest : public testing::TestWithParam<FaceCase> {};

// The mask is compared whole, so a font-family declaration that also set another character bit
// would fail here. The wide field is checked against the same name widened by asciiName, which
// keeps the two fields in step.
TEST_P(FaceTest, BothFaceFieldsAndTheMaskBit) {
    const FaceCase& c = GetParam();
    const DecodedRecord record = importOne(std::string("p { font-family: ") + c.value + " }");
    EXPECT_EQ(record.faceName(), c.face) << c.value;
    EXPECT_EQ(record.faceNameW(), asciiName(c.face)) << c.value;
    EXPECT_EQ(record.charMask(), Char::Face) << c.value;
}

// The first family of a list decides: "serif, monospace" gives Times New Roman, and "Verdana,
// sans-serif" keeps Verdana. Generic names are matched by exact case, so "Serif" is taken as an
// ordinary face name and passes through unmapped.
INSTANTIATE_TEST_SUITE_P(
    Families, FaceTest,
    testing::Values(FaceCase{"serif, monospace", "Times New Roman"}, FaceCase{"sans-serif", "Arial"},
                    FaceCase{"cursive", "Comic Sans MS"}, FaceCase{"fantasy", "Impact"},
                    FaceCase{"monospace", "Courier New"}, FaceCase{"\"Courier New\"", "Courier New"},
                    FaceCase{"sans-serif, Arial", "Arial"}, FaceCase{"Verdana, sans-serif", "Verdana"},
                    FaceCase{"Serif", "Serif"}));

// The 40-character name is cut to "A Face Name Longer Than Thirty-T", filling the field
// completely. No terminating zero is stored inside it, so a reader must stop at 32 by count.
TEST(Face, LongNamesAreCutTo32UnterminatedBytesAndUnits) {
    const std::string forty = "A Face Name Longer Than Thirty-Two Chars";
    ASSERT_EQ(forty.size(), 40u);
    const DecodedRecord record = importOne("p { font-family: \"" + forty + "\" }");
    EXPECT_EQ(record.faceName(), forty.substr(0, 32));
    EXPECT_EQ(record.faceNameW(), asciiName(forty.substr(0, 32)));
    // The byte and unit after the fields belong to the reserved areas.
    EXPECT_EQ(record.u8(R::kFaceName + 32), 0);
    // The offset is in bytes: 32 units of two bytes each put the first position after the wide
    // field at 64.
    EXPECT_EQ(record.u16(R::kFaceNameW + 64), 0);

    // A name of exactly 32 characters is the boundary: it must survive whole. A cut that kept room
    // for a terminator would lose its last letter.
    const std::string thirtyTwo = forty.substr(0, 32);
    const DecodedRecord exact = importOne("p { font-family: \"" + thirtyTwo + "\" }");
    EXPECT_EQ(exact.faceName(), thirtyTwo);
    EXPECT_EQ(exact.faceNameW(), asciiName(thirtyTwo));
}

// The byte field keeps the raw byte 0xE9, while the wide field holds the character it stands for,
// U+00E9. The unquoted name also shows that such a byte does not end an identifier.
TEST(Face, BytesAbove0x7FAreLettersOfTheCodePage) {
    const DecodedRecord record = importOne("p { font-family: Caf\xE9 }");
    EXPECT_EQ(record.faceName(), "Caf\xE9");
    EXPECT_EQ(record.faceNameW(), u"Caf\u00E9");
}

struct SizeCase {
    const char* value;
    // An empty optional means that the mask bit must be clear and the field must read 0. It
    // differs from an expected 0, which the saturation rows use for a size that is set but whose
    // low 16 bits are zero.
    std::optional<std::int16_t> fontSize;  // none: not set
    // Attribute records expected for relative sizes. The last number is the size in percent, so
    // 1.5em gives 150 and 120% gives 120; the third number is 1 for em and 5 for a percentage.
    std::vector<Attr> records;
};

class FontSizeTest : public testing::TestWithParam<SizeCase> {};

// The added colour sets its own mask bit, so the size bit is tested alone instead of comparing the
// whole mask. Each row checks field, bit and records together, so a relative size that also wrote
// the fixed field would fail.
TEST_P(FontSizeTest, FixedFieldOrRelativeRecord) {
    const SizeCase& c = GetParam();
    const DecodedRecord record = importOne(std::string("p { color: red; font-size: ") + c.value + " }");
    // The field holds negated twips, 20 to the point: 12pt is 240 and is stored as -240. For
    // 3277pt the twips are 65540, and the low 16 bits of -65540 read back as -4.
    EXPECT_EQ(record.i16(R::kFontSize), c.fontSize.value_or(0)) << c.value;
    EXPECT_EQ((record.charMask() & Char::Size) != 0, c.fontSize.has_value()) << c.value;
    EXPECT_EQ(attrs(record), c.records) << c.value;
}

// Negation applies to negative sizes too, so -12pt is stored as 240. Zero sizes, "smaller" and a
// number without a unit leave neither a field nor a record. Size keywords ignore case, as
// "XX-LARGE" shows, unlike the weight keywords.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FontSizeTest,
    testing::Values(SizeCase{"12pt", -240, {}}, SizeCase{"10px", -150, {}}, SizeCase{"1in", -1440, {}},
                    SizeCase{"medium", -220, {}}, SizeCase{"large", -264, {}}, SizeCase{"xx-small", -127, {}},
                    SizeCase{"x-small", -152, {}}, SizeCase{"small", -183, {}}, SizeCase{"x-large", -316, {}},
                    SizeCase{"XX-LARGE", -380, {}}, SizeCase{"-12pt", 240, {}},
                    SizeCase{"0pt", std::nullopt, {}}, SizeCase{"0em", std::nullopt, {}},
                    SizeCase{"0%", std::nullopt, {}}, SizeCase{"smaller", std::nullopt, {}},
                    SizeCase{"12", std::nullopt, {}},
                    SizeCase{"1.5em", std::nullopt, {{20, 2, 1, 3, 150}}},
                    SizeCase{"-0.5em", std::nullopt, {{20, 2, 1, 3, -50}}},
                    SizeCase{"120%", std::nullopt, {{20, 2, 5, 3, 120}}}));

// Sizes beyond the 16-bit field: the twips saturate at the 32-bit range, the
// negation is exact, and the field keeps the low 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Saturation, FontSizeTest,
    testing::Values(SizeCase{"-99999999999pt", 0, {}},       // 2^31 has low bits 0
                    SizeCase{"99999999999pt", 1, {}},        // -(2^31 - 1)
                    SizeCase{"3277pt", -4, {}},              // -65540
                    SizeCase{"1638.4pt", -32768, {}},        // -32768 exactly
                    SizeCase{"99999999999em", std::nullopt, {{20, 2, 1, 3, 2147483647}}},
                    SizeCase{"-99999999999%", std::nullopt, {{20, 2, 5, 3, -2147483647 - 1}}}));

// The field only takes 400 or 700 in these cases, and the switch lies between 500 and 600.
TEST(Weight, KeywordsToNormalOrBold) {
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"normal", 400}, {"lighter", 400}, {"light", 400}, {"100", 400}, {"500", 400}, {"bold", 700},
        {"bolder", 700}, {"600", 700},     {"900", 700}};
    for (const auto& [value, weight] : cases) {
        const DecodedRecord record = importOne(std::string("p { font-weight: ") + value + " }");
        EXPECT_EQ(record.u16(R::kFontWeight), weight) << value;
        EXPECT_EQ(record.charMask(), Char::Weight) << value;
    }
    // Weight keywords are matched by exact case: "BOLD" is ignored and leaves the mask empty,
    // though the rule still gives a record.
    const DecodedRecord upper = importOne("p { font-weight: BOLD }");
    EXPECT_EQ(upper.charMask(), 0u);
}

// The flag is 0 both for "normal" and for a style that was never set; only the mask bit tells them
// apart. Oblique leaves that bit clear and is not treated as italic.
TEST(Italic, ItalicAndNormalSetTheFlagObliqueDoesNot) {
    const DecodedRecord italic = importOne("p { font-style: italic }");
    EXPECT_EQ(italic.u8(R::kItalic), 1);
    EXPECT_EQ(italic.charMask(), Char::Italic);
    const DecodedRecord normal = importOne("p { font-style: normal }");
    EXPECT_EQ(normal.u8(R::kItalic), 0);
    EXPECT_EQ(normal.charMask(), Char::Italic);
    const DecodedRecord oblique = importOne("p { font-style: oblique }");
    EXPECT_EQ(oblique.charMask(), 0u);
}

struct DecorationCase {
    const char* value;
    std::uint8_t underline;
    std::uint8_t strikeOut;
    // Decoration bits alone: 0x10 for underline, 0x20 for strike-out. The test adds the text
    // colour bit that its own "color: red" brings.
    std::uint32_t charMask;
};

class DecorationTest : public testing::TestWithParam<DecorationCase> {};

// The words act from left to right, and "none" clears both flags while marking both as set. So
// "none underline" ends with underline 1 and mask 0x30, whereas "underline" alone has mask 0x10.
// Unknown words, including upper-case ones, change nothing.
TEST_P(DecorationTest, WordsInOrder) {
    const DecorationCase& c = GetParam();
    const DecodedRecord record = importOne(std::string("p { color: red; text-decoration: ") + c.value + " }");
    EXPECT_EQ(record.u8(R::kUnderline), c.underline) << c.value;
    EXPECT_EQ(record.u8(R::kStrikeOut), c.strikeOut) << c.value;
    EXPECT_EQ(record.charMask(), c.charMask | Char::TextColor) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Words, DecorationTest,
    testing::Values(DecorationCase{"underline", 1, 0, 0x10}, DecorationCase{"line-through", 0, 1, 0x20},
                    DecorationCase{"underline line-through", 1, 1, 0x30}, DecorationCase{"none", 0, 0, 0x30},
                    DecorationCase{"underline none", 0, 0, 0x30}, DecorationCase{"none underline", 1, 0, 0x30},
                    DecorationCase{"overline", 0, 0, 0}, DecorationCase{"UNDERLINE", 0, 0, 0}));

struct ColorCase {
    const char* declarations;
    // Red is in the low byte, so #123456 is expected as 0x563412. A text colour that was not set
    // reads 0x40000000, and an unset background reads 0x50000000.
    std::uint32_t textColor;
    std::uint32_t backColor;
    std::uint32_t charMask;
    std::vector<Attr> records;
};

class ColorTest : public testing::TestWithParam<ColorCase> {};

// A percentage channel is cut down, so 50% of 255, 127.5, becomes 0x7F. A fractional channel such
// as 10.5 drops the whole colour, yet the italic declaration after it still counts and leaves mask
// 0x8.
TEST_P(ColorTest, TextAndBackgroundColours) {
    const ColorCase& c = GetParam();
    const DecodedRecord record = importOne(std::string("p { ") + c.declarations + " }");
    EXPECT_EQ(record.u32(R::kTextColor), c.textColor) << c.declarations;
    EXPECT_EQ(record.u32(R::kBackColor), c.backColor) << c.declarations;
    EXPECT_EQ(record.charMask(), c.charMask) << c.declarations;
    // The opacity record ends with alpha scaled to 255 and, unlike the colour channels, rounded:
    // 0.5 gives 128 and .3 gives 77. Alpha 2 is held at 255, and alpha 0 still gives a record. A
    // background without alpha gives none.
    EXPECT_EQ(attrs(record), c.records) << c.declarations;
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ColorTest,
    testing::Values(ColorCase{"color: red", 0x0000FF, 0x50000000, 0x80, {}},
                    ColorCase{"color: #123456", 0x563412, 0x50000000, 0x80, {}},
                    ColorCase{"color: #ABC", 0xCCBBAA, 0x50000000, 0x80, {}},
                    ColorCase{"color: black", 0x000000, 0x50000000, 0x80, {}},
                    ColorCase{"color: rgb(100%, 50%, 0%)", 0x007FFF, 0x50000000, 0x80, {}},
                    ColorCase{"color: rgb(10.5,0,0); font-style: italic", 0x40000000, 0x50000000, 0x8, {}},
                    ColorCase{"background-color: yellow", 0x40000000, 0x00FFFF, 0x100, {}},
                    ColorCase{"background-color: rgba(255, 0, 0, 0.5)", 0x40000000, 0x0000FF, 0x100,
                              {{17, 24, 0, 17, 128}}},
                    ColorCase{"background-color: rgba(1,2,3,2)", 0x40000000, 0x030201, 0x100,
                              {{17, 24, 0, 17, 255}}},
                    ColorCase{"background-color: rgba(1,2,3,0)", 0x40000000, 0x030201, 0x100,
                              {{17, 24, 0, 17, 0}}},
                    ColorCase{"background-color: rgba(1,2,3,50%)", 0x40000000, 0x030201, 0x100,
                              {{17, 24, 0, 17, 255}}},
                    // The background opacity comes from the background colour
                    // only: the alpha of an rgba() text colour gives no record.
                    ColorCase{"color: rgba(10,20,30,0.5)", 0x1E140A, 0x50000000, 0x80, {}},
                    ColorCase{"color: rgba(10,20,30,0.5); background-color: red", 0x1E140A, 0x0000FF, 0x180, {}},
                    ColorCase{"color: red; background-color: rgba(1,2,3,.3)", 0x0000FF, 0x030201, 0x180,
                              {{17, 24, 0, 17, 77}}}));

}  // namespace
}  // namespace cssfilter::test_support
