// Style records to CSS declarations: each paragraph step, the border and
// padding table, lists, every character declaration for both kinds with
// and without its mask bit, body styles and the conversion of names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "export_runner.h"

namespace cssfilter::test_support {
namespace {

using Declarations = std::vector<std::string>;
using StyleConversionTest = ExportTest;

// Leaves kind and all other fields at the StyleFields defaults, which the paragraph tests build
// on: a changed default shows up as extra or missing declarations in almost all of them.
StyleFields paragraph(std::u16string name = u"p") {
    StyleFields style;
    style.name = std::move(name);
    return style;
}

// Sets kind 2 but no charMask. A test that wants output must also set the mask bit of the
// attribute, since a character style without mask bits makes no rule at all.
StyleFields character(std::u16string name = u"c") {
    StyleFields style;
    style.name = std::move(name);
    style.kind = 2;
    return style;
}

// What a paragraph style with the import defaults says, in order.
const Declarations kDefaultParagraph = {"text-align: left", "margin: 0pt 0pt 0pt 0pt", "list-style-type: disc",
                                        "list-style-position: inside", "font-style: normal"};

// ---- golden examples -------------------------------------------------------

TEST_F(StyleConversionTest, CharacterStyleStrongIsWrittenExactly) {
    StyleFields strong = character(u"Strong");
    strong.fontWeight = 700;
    // 0x4 is the bit for the weight. Without it the 700 above would be ignored and the export
    // would be empty.
    strong.charMask = 0x4;
    const MemoryExport result = exportToMemory(hostBlockOf({strong}));
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(result.text, "Strong {\r\n\tfont-weight: bold;\r\n}\r\n");
    EXPECT_EQ(result.bytesWritten, 34u);
}

TEST_F(StyleConversionTest, ParagraphStyleWithImportDefaults) {
    // Compares the raw text, so the tab, the semicolons and the CR LF pairs are pinned here. Most
    // paragraph tests compare split declarations and would not notice a change in them.
    EXPECT_EQ(exportedCss({paragraph()}),
              "p {\r\n\ttext-align: left;\r\n\tmargin: 0pt 0pt 0pt 0pt;\r\n\tlist-style-type: disc;"
              "\r\n\tlist-style-position: inside;\r\n\tfont-style: normal;\r\n}\r\n");
}

TEST_F(StyleConversionTest, RulesFollowOneAnotherWithoutBlankLines) {
    StyleFields strong = character(u"Strong");
    strong.fontWeight = 700;
    strong.charMask = 0x4;
    // The two rule texts are joined with nothing between them, so a separator or an empty line
    // between rules fails the comparison.
    EXPECT_EQ(exportedCss({paragraph(), strong}),
              ruleText("p", kDefaultParagraph) + ruleText("Strong", {"font-weight: bold"}));
}

// ---- paragraph steps ---------------------------------------------------------

struct ParagraphCase {
    // Also becomes the test name suffix through the generator at INSTANTIATE_TEST_SUITE_P, so it
    // must be unique in its table and hold only letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*change)(StyleFields&);
    // The complete list in order, not an excerpt: a declaration too many fails just as a missing
    // one does.
    Declarations expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type. Without
// it a failure would show the parameter as raw bytes.
void PrintTo(const ParagraphCase& c, std::ostream* os) { *os << c.name; }

class ParagraphStep : public ExportTest, public ::testing::WithParamInterface<ParagraphCase> {};

TEST_P(ParagraphStep, GivesItsDeclarations) {
    StyleFields style = paragraph();
    // The change is applied to a fresh default paragraph, so a table row names just the fields
    // that differ from it.
    GetParam().change(style);
    EXPECT_EQ(exportedDeclarations(style), GetParam().expected);
}

// Builds the list for cases with paragraph flags, whose declarations come between the alignment
// and the margin. With "left" and {"widows: 2", "orphans: 2"} the result is text-align, widows,
// orphans, margin, the two list declarations and font-style. Copying starts at begin() + 1 because
// the alignment has already been written.
Declarations withDefaultsAfterAlignment(const std::string& alignment, const Declarations& inserted) {
    Declarations result = {"text-align: " + alignment};
    result.insert(result.end(), inserted.begin(), inserted.end());
    result.insert(result.end(), kDefaultParagraph.begin() + 1, kDefaultParagraph.end());
    return result;
}

// The index counts in kDefaultParagraph: 0 alignment, 1 margin, 2 list type, 3 list position, 4
// font style. It is not checked, so it must stay below 5.
Declarations replacing(std::size_t index, const std::string& declaration) {
    Declarations result = kDefaultParagraph;
    result[index] = declaration;
    return result;
}

// The new entries go in front of the one at index. Index 2 is the place between margin and list
// type, where line height, borders and paragraph background belong, in this order.
Declarations inserting(std::size_t index, const Declarations& inserted) {
    Declarations result = kDefaultParagraph;
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(index), inserted.begin(), inserted.end());
    return result;
}

// The alignment sits in the top two bits of paraFlags: 0 left, 0x4000 right, 0x8000 center, 0xC000
// justify. The widow bits 0x20, 0x40 and 0x80 are independent, so 0x20 with 0x80 writes both
// pairs, 2 and then 4. The rows copy kDefaultParagraph while the program starts, so that list must
// stay defined above this table in the same file.
const ParagraphCase kParagraphCases[] = {
    {"AlignLeft", [](StyleFields& s) { s.paraFlags = 0x0000; }, kDefaultParagraph},
    {"AlignRight", [](StyleFields& s) { s.paraFlags = 0x4000; }, replacing(0, "text-align: right")},
    {"AlignCenter", [](StyleFields& s) { s.paraFlags = 0x8000; }, replacing(0, "text-align: center")},
    {"AlignJustify", [](StyleFields& s) { s.paraFlags = 0xC000; }, replacing(0, "text-align: justify")},
    {"KeepTogether", [](StyleFields& s) { s.paraFlags = 0x1; },
     withDefaultsAfterAlignment("left", {"page-break-inside: avoid"})},
    {"KeepWithNext", [](StyleFields& s) { s.paraFlags = 0x8; },
     withDefaultsAfterAlignment("left", {"page-break-after: avoid"})},
    {"BreakBefore", [](StyleFields& s) { s.paraFlags = 0x10; },
     withDefaultsAfterAlignment("left", {"page-break-before: always"})},
    {"WidowOrphan2", [](StyleFields& s) { s.paraFlags = 0x20; },
     withDefaultsAfterAlignment("left", {"widows: 2", "orphans: 2"})},
    {"WidowOrphan3", [](StyleFields& s) { s.paraFlags = 0x40; },
     withDefaultsAfterAlignment("left", {"widows: 3", "orphans: 3"})},
    {"WidowOrphanMore", [](StyleFields& s) { s.paraFlags = 0x80; },
     withDefaultsAfterAlignment("left", {"widows: 4", "orphans: 4"})},
    {"WidowOrphan2And4", [](StyleFields& s) { s.paraFlags = 0x20 | 0x80; },
     withDefaultsAfterAlignment("left", {"widows: 2", "orphans: 2", "widows: 4", "orphans: 4"})},
    {"AllFlagsCentered", [](StyleFields& s) { s.paraFlags = 0x8000 | 0x1 | 0x8 | 0x10 | 0x40; },
     withDefaultsAfterAlignment("center", {"page-break-inside: avoid", "page-break-after: avoid",
                                           "page-break-before: always", "widows: 3", "orphans: 3"})},
    {"OtherFlagBitsSayNothing", [](StyleFields& s) { s.paraFlags = 0x2 | 0x4 | 0x100 | 0x2000; }, kDefaultParagraph},
    {"MarginOrder",
     [](StyleFields& s) {
         // Lengths are twips, 20 to the point, and come out in the CSS order top, right, bottom,
         // left: 30 is 1.5pt, 283 is 14.15pt, -360 is -18pt and 1 is 0.05pt. Four different values
         // make a swapped side visible.
         s.spaceBefore = 30;
         s.rightIndent = 283;
         s.spaceAfter = -360;
         s.leftIndent = 1;
     },
     replacing(1, "margin: 1.5pt 14.15pt -18pt 0.05pt")},
    {"MarginExtremes",
     [](StyleFields& s) {
         // The ends of the signed 16-bit range: -32768 / 20 is -1638.4 and 32767 / 20 is 1638.35.
         // Reading the field as unsigned or rounding to one decimal would fail here.
         s.spaceBefore = -32768;
         s.rightIndent = 32767;
         s.spaceAfter = 20;
         s.leftIndent = -1;
     },
     replacing(1, "margin: -1638.4pt 1638.35pt 1pt -0.05pt")},
    {"TextIndentWithoutList",
     [](StyleFields& s) {
         // List type 1 writes text-indent instead of the two list declarations. The default
         // paragraph has another type, so it shows list declarations and no indent.
         s.listType = 1;
         s.firstIndent = -360;
     },
     {"text-align: left", "margin: 0pt 0pt 0pt 0pt", "text-indent: -18pt", "font-style: normal"}},
    {"TextIndentZero", [](StyleFields& s) { s.listType = 1; },
     {"text-align: left", "margin: 0pt 0pt 0pt 0pt", "text-indent: 0pt", "font-style: normal"}},
    {"LineHeightExactZero", [](StyleFields& s) { s.lineSpacing = 0x8000; }, inserting(2, {"line-height: 0pt"})},
    {"LineHeightExact", [](StyleFields& s) { s.lineSpacing = 0x8000 | 283; },
     inserting(2, {"line-height: 14.15pt"})},
    {"LineHeightExactLargest", [](StyleFields& s) { s.lineSpacing = 0xFFFF; },
     inserting(2, {"line-height: 1638.35pt"})},
    {"LineHeightPercent", [](StyleFields& s) { s.lineSpacing = 150; }, inserting(2, {"line-height: 150%"})},
    {"LineHeightPercentLargest", [](StyleFields& s) { s.lineSpacing = 0x7FFF; },
     inserting(2, {"line-height: 32767%"})},
    {"LineHeightSingle", [](StyleFields& s) { s.lineSpacing = 100; }, kDefaultParagraph},
    {"LineHeightZero", [](StyleFields& s) { s.lineSpacing = 0; }, kDefaultParagraph},
    {"ParagraphBackground",
     [](StyleFields& s) { s.paraBackColor = 0x00336699; }, inserting(2, {"background-color: #996633"})},
    {"ParagraphBackgroundBlack", [](StyleFields& s) { s.paraBackColor = 0; },
     inserting(2, {"background-color: #000000"})},
    {"ParagraphBackgroundNeedsBit0x200",
     [](StyleFields& s) {
         // The low byte is red: 0x00336699 would be written as #996633, as in the case
         // ParagraphBackground.
         s.paraBackColor = 0x00336699;
         // Has to be cleared explicitly. The default flags contain 0x200, or the background cases
         // that leave borderFlags alone would get no declaration.
         s.borderFlags = 0;
     },
     kDefaultParagraph},
    {"ParagraphBackgroundNone", [](StyleFields& s) { s.paraBackColor = 0x50000000; }, kDefaultParagraph},
    {"ParagraphBackgroundAfterBorders",
     [](StyleFields& s) {
         // Stored as 0x00BBGGRR, so this is pure red, #FF0000. The border colour below is pure
         // green, which keeps the two apart in the expected text.
         s.paraBackColor = 0x000000FF;
         // 0xF sets all four sides, so width and padding shrink to a single value. 0x200 makes
         // both the border colour and the paragraph background count.
         s.borderFlags = 0x200 | 0xF;
         s.borderColor = 0x0000FF00;
         s.borderWidth = 20;
     },
     inserting(2, {"border-color: #00FF00", "border-style: solid", "border-width: 1px", "padding: 0pt",
                   "background-color: #FF0000"})},
    {"AllStepsInOrder",
     [](StyleFields& s) {
         // Sets something for each paragraph step and each character attribute at once, so that
         // their order among one another is checked. The flag declarations come before the margin.
         s.paraFlags = 0xC000 | 0x1 | 0x8 | 0x10 | 0x20;
         s.spaceBefore = 20;
         s.listType = 3;
         // With a list type other than 1 the indent is not written as text-indent. Its negative
         // sign turns the list position to outside.
         s.firstIndent = -20;
         s.lineSpacing = 200;
         // 0x40 gives the double style and 0x4 the top side alone. Left and right are then equal,
         // both zero, which gives the form with three values: top, sides, bottom.
         s.borderFlags = 0x200 | 0x40 | 0x4;
         s.borderColor = 0x00010203;
         // Borders are written in pixels of 15 twips and padding in points of 20 twips, so 30
         // gives 2px here and the 40 below gives 2pt.
         s.borderWidth = 30;
         s.borderSpace = 40;
         s.paraBackColor = 0x00FFFFFF;
         s.faceName = "Times";
         // Font sizes are stored negated: -200 gives 10pt.
         s.fontSize = -200;
         s.fontWeight = 700;
         s.italic = 1;
         s.underline = 1;
         // Underline and strike-through share one text-decoration declaration and do not make two.
         s.strikeOut = 1;
         s.textColor = 0x000000FF;
         // The character background comes last, so the rule holds two background-color
         // declarations. In CSS the later one, #0000FF, takes effect.
         s.backColor = 0x00FF0000;
     },
     {"text-align: justify", "page-break-inside: avoid", "page-break-after: avoid", "page-break-before: always",
      "widows: 2", "orphans: 2", "margin: 1pt 0pt 0pt 0pt", "line-height: 200%", "border-color: #030201",
      "border-style: double", "border-width: 2px 0px 0px", "padding: 2pt 0pt 0pt", "background-color: #FFFFFF",
      "list-style-type: decimal", "list-style-position: outside", "font-family: 'Times'", "font-size: 10pt",
      "font-weight: bold", "font-style: italic", "text-decoration: underline line-through", "color: #FF0000",
      "background-color: #0000FF"}},
};

INSTANTIATE_TEST_SUITE_P(Export, ParagraphStep, ::testing::ValuesIn(kParagraphCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- borders -----------------------------------------------------------------

struct BorderCase {
    // The four side bits of borderFlags; the test adds the validity and style bits to them.
    std::uint16_t sides;
    // The text after "border-width: ", in the CSS shorthand. Four values are top, right, bottom,
    // left; left is dropped when it equals right, then bottom when it equals top, then right when
    // it equals top. Sides 0x4 give 1 0 0 0 and thus "1px 0px 0px", while 0x1 gives 0 0 0 1 and
    // needs all four.
    const char* width;
    // Follows the same shortening as the width, but in points. A side without a border gets no
    // padding either, although borderSpace is set for the whole style.
    const char* padding;
};

// Prints the bits in decimal: the row 0xF appears as "sides 15".
void PrintTo(const BorderCase& c, std::ostream* os) { *os << "sides " << c.sides; }

class BorderSides : public ExportTest, public ::testing::WithParamInterface<BorderCase> {};

// 15 twips are 1px, 30 twips 1.5pt.
TEST_P(BorderSides, GiveWidthAndPadding) {
    StyleFields style = paragraph();
    // The | of 16-bit values yields an int, hence the cast back to the field type.
    style.borderFlags = static_cast<std::uint16_t>(0x200 | 0x20 | GetParam().sides);
    // The low byte is red here too, so 0x00AABBCC becomes #CCBBAA.
    style.borderColor = 0x00AABBCC;
    style.borderWidth = 15;
    style.borderSpace = 30;
    EXPECT_EQ(exportedDeclarations(style),
              inserting(2, {"border-color: #CCBBAA", "border-style: solid",
                            std::string("border-width: ") + GetParam().width,
                            std::string("padding: ") + GetParam().padding}));
}

// Left 0x1, right 0x2, top 0x4, bottom 0x8.
const BorderCase kBorderCases[] = {
    {0xF, "1px", "1.5pt"},
    {0xC, "1px 0px", "1.5pt 0pt"},
    {0x3, "0px 1px", "0pt 1.5pt"},
    {0x4, "1px 0px 0px", "1.5pt 0pt 0pt"},
    {0x8, "0px 0px 1px", "0pt 0pt 1.5pt"},
    {0x7, "1px 1px 0px", "1.5pt 1.5pt 0pt"},
    {0xB, "0px 1px 1px", "0pt 1.5pt 1.5pt"},
    {0x1, "0px 0px 0px 1px", "0pt 0pt 0pt 1.5pt"},
    {0x2, "0px 1px 0px 0px", "0pt 1.5pt 0pt 0pt"},
    {0x5, "1px 0px 0px 1px", "1.5pt 0pt 0pt 1.5pt"},
    {0x6, "1px 1px 0px 0px", "1.5pt 1.5pt 0pt 0pt"},
    {0x9, "0px 0px 1px 1px", "0pt 0pt 1.5pt 1.5pt"},
    {0xA, "0px 1px 1px 0px", "0pt 1.5pt 1.5pt 0pt"},
    {0xD, "1px 0px 1px 1px", "1.5pt 0pt 1.5pt 1.5pt"},
    {0xE, "1px 1px 1px 0px", "1.5pt 1.5pt 1.5pt 0pt"},
};

// The rows cover the 15 combinations with at least one side. No name generator is given, so the
// tests are numbered and PrintTo tells which sides a failure belongs to. The combination without
// sides has its own test below.
INSTANTIATE_TEST_SUITE_P(Export, BorderSides, ::testing::ValuesIn(kBorderCases));

TEST_F(StyleConversionTest, NoSideBitsNoBorder) {
    StyleFields style = paragraph();
    // The bits for validity and style and a large width are not enough: without a side bit none of
    // the four border declarations is made, not even a zero width.
    style.borderFlags = 0x200 | 0x40 | 0x20 | 0x10;
    style.borderWidth = 100;
    EXPECT_EQ(exportedDeclarations(style), kDefaultParagraph);
}

TEST_F(StyleConversionTest, BorderColorAndStyle) {
    StyleFields style = paragraph();
    style.borderFlags = 0xF | 0x40;  // no 0x200: the colours are not valid
    // Must not show up in the output. With 0x200 it would read #563412; without the bit the word
    // black is written instead.
    style.borderColor = 0x00123456;
    style.borderWidth = 20;
    EXPECT_EQ(exportedDeclarations(style), inserting(2, {"border-color: black", "border-style: double",
                                                         "border-width: 1px", "padding: 0pt"}));
}

struct PixelCase {
    // Divided by 15 and rounded to the nearest pixel: 7 / 15 is 0.47 and gives 0, 8 / 15 is 0.53
    // and gives 1, and 22 and 23 lie on either side of the step from 1 to 2. The largest value,
    // 65535, gives exactly 4369 and shows that the width is unsigned.
    std::uint16_t twips;
    const char* pixels;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.twips << " twips"; }

class BorderWidthPixels : public ExportTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(BorderWidthPixels, RoundHalvesAway) {
    StyleFields style = paragraph();
    // All four sides, so the width is a single value. No 0x200 is needed, since only the colour
    // depends on it.
    style.borderFlags = 0xF;
    style.borderWidth = GetParam().twips;
    const Declarations declarations = exportedDeclarations(style);
    // The width is the fifth entry, after alignment, margin, border colour and border style. The
    // assertion ends the test before a shorter list is indexed out of range.
    ASSERT_GT(declarations.size(), 4u);
    EXPECT_EQ(declarations[4], std::string("border-width: ") + GetParam().pixels + "px");
}

const PixelCase kPixelCases[] = {{0, "0"},    {7, "0"},     {8, "1"},         {20, "1"},
                                 {22, "1"},   {23, "2"},    {1440, "96"},     {65535, "4369"}};

INSTANTIATE_TEST_SUITE_P(Export, BorderWidthPixels, ::testing::ValuesIn(kPixelCases));

// ---- lists ---------------------------------------------------------------------

struct ListCase {
    std::uint16_t listType;
    // Matters only for list types without a fixed name of their own; see the table below.
    std::uint16_t bullet;
    const char* type;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << "type " << c.listType << " bullet " << c.bullet; }

class ListStyle : public ExportTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListStyle, GivesItsType) {
    StyleFields style = paragraph();
    style.listType = GetParam().listType;
    style.bulletChar = GetParam().bullet;
    // The first indent stays at zero, so the position after the type remains inside and just index
    // 2 differs from the defaults.
    EXPECT_EQ(exportedDeclarations(style), replacing(2, std::string("list-style-type: ") + GetParam().type));
}

// Types 3 to 7 have fixed names and ignore the bullet: type 3 with 0x25AA is still decimal. For
// the other types here, including unknown ones such as 8 and 0xFFFF, the bullet decides: 0x25E6 is
// circle, 0x25AA is square, and the other characters listed give disc. Type 1 is absent because it
// writes text-indent instead of a list type.
const ListCase kListCases[] = {
    {3, 0x25AA, "decimal"},     {4, 0, "lower-alpha"},     {5, 0, "upper-alpha"},    {6, 0, "upper-roman"},
    {7, 0x25E6, "lower-roman"}, {2, 0x2022, "disc"},       {2, 0x25E6, "circle"},    {2, 0x25AA, "square"},
    {2, 0, "disc"},             {2, u'x', "disc"},         {0, 0x25AA, "square"},    {0, 0x25E6, "circle"},
    {8, 0x25E6, "circle"},      {9, 0x1234, "disc"},       {0xFFFF, 0x25AA, "square"},
};

INSTANTIATE_TEST_SUITE_P(Export, ListStyle, ::testing::ValuesIn(kListCases));

TEST_F(StyleConversionTest, ListPositionFollowsTheFirstIndent) {
    StyleFields style = paragraph();
    style.listType = 2;
    style.bulletChar = 0x25E6;
    style.firstIndent = -360;
    // The parentheses around the braced list are needed: the preprocessor would otherwise take its
    // commas as separators between macro arguments.
    EXPECT_EQ(exportedDeclarations(style), (Declarations{"text-align: left", "margin: 0pt 0pt 0pt 0pt",
                                                         "list-style-type: circle", "list-style-position: outside",
                                                         "font-style: normal"}));
    // The sign alone decides, not the size: a single twip below zero is already outside. Zero, as
    // in the default paragraph, and positive indents are inside.
    style.firstIndent = -1;
    EXPECT_EQ(exportedDeclarations(style)[3], "list-style-position: outside");
    style.firstIndent = 360;
    EXPECT_EQ(exportedDeclarations(style)[3], "list-style-position: inside");
}

// ---- character declarations ------------------------------------------------------

struct CharacterCase {
    const char* name;
    // The bit of charMask that lets a character style write this attribute. Paragraph styles
    // ignore it.
    std::uint32_t maskBit;
    void (*change)(StyleFields&);
    const char* declaration;  // nullptr: no declaration
};

void PrintTo(const CharacterCase& c, std::ostream* os) { *os << c.name; }

// Sizes are negated twips, so -240 is 12pt and a positive 30 becomes -1.5pt. Of the weights, 700
// is bold, 0 writes nothing and the others are normal. Quotes around a face are dropped only if
// both ends have one, and the two may differ; a single leading quote stays. "underline " keeps the
// blank that separates it from a following line-through. Colours have red in the low byte, and
// zero is black, not none.
const CharacterCase kCharacterCases[] = {
    {"Face", 0x1, [](StyleFields& s) { s.faceName = "Arial"; }, "font-family: 'Arial'"},
    {"FaceOf32Bytes", 0x1, [](StyleFields& s) { s.faceName = std::string(32, 'F'); },
     "font-family: 'FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF'"},
    {"FaceInQuotesLosesThem", 0x1, [](StyleFields& s) { s.faceName = "\"Odd'"; }, "font-family: 'Odd'"},
    // One quote character is both the first and the last: nothing is left.
    {"FaceOfOneQuote", 0x1, [](StyleFields& s) { s.faceName = "'"; }, "font-family: ''"},
    {"FaceWithOneLeadingQuote", 0x1, [](StyleFields& s) { s.faceName = "'Arial"; }, "font-family: ''Arial'"},
    {"FaceWithBlank", 0x1, [](StyleFields& s) { s.faceName = "Times New Roman"; },
     "font-family: 'Times New Roman'"},
    {"FaceEmpty", 0x1, [](StyleFields&) {}, nullptr},
    {"Size12", 0x2, [](StyleFields& s) { s.fontSize = -240; }, "font-size: 12pt"},
    {"SizeFraction", 0x2, [](StyleFields& s) { s.fontSize = -283; }, "font-size: 14.15pt"},
    {"SizePositive", 0x2, [](StyleFields& s) { s.fontSize = 30; }, "font-size: -1.5pt"},
    {"SizeSmallest", 0x2, [](StyleFields& s) { s.fontSize = -32768; }, "font-size: 1638.4pt"},
    {"SizeZero", 0x2, [](StyleFields&) {}, nullptr},
    {"WeightBold", 0x4, [](StyleFields& s) { s.fontWeight = 700; }, "font-weight: bold"},
    {"Weight600", 0x4, [](StyleFields& s) { s.fontWeight = 600; }, "font-weight: normal"},
    {"Weight400", 0x4, [](StyleFields& s) { s.fontWeight = 400; }, "font-weight: normal"},
    {"Weight701", 0x4, [](StyleFields& s) { s.fontWeight = 701; }, "font-weight: normal"},
    {"WeightZero", 0x4, [](StyleFields&) {}, nullptr},
    {"Italic", 0x8, [](StyleFields& s) { s.italic = 1; }, "font-style: italic"},
    {"ItalicAnyByte", 0x8, [](StyleFields& s) { s.italic = 0xFF; }, "font-style: italic"},
    {"Underline", 0x10, [](StyleFields& s) { s.underline = 1; }, "text-decoration: underline "},
    {"StrikeOut", 0x20, [](StyleFields& s) { s.strikeOut = 2; }, "text-decoration: line-through"},
    {"TextColorRed", 0x80, [](StyleFields& s) { s.textColor = 0x000000FF; }, "color: #FF0000"},
    {"TextColorBlack", 0x80, [](StyleFields& s) { s.textColor = 0; }, "color: #000000"},
    {"TextColorMixed", 0x80, [](StyleFields& s) { s.textColor = 0x000080FF; }, "color: #FF8000"},
    {"TextColorHighBitsIgnored", 0x80, [](StyleFields& s) { s.textColor = 0x80ABCDEF; }, "color: #EFCDAB"},
    {"TextColorNone", 0x80, [](StyleFields&) {}, nullptr},
    {"BackColor", 0x100, [](StyleFields& s) { s.backColor = 0x00FF0000; }, "background-color: #0000FF"},
    {"BackColorBlack", 0x100, [](StyleFields& s) { s.backColor = 0; }, "background-color: #000000"},
    {"BackColorNone80", 0x100, [](StyleFields& s) { s.backColor = 0x80000000; }, nullptr},
    {"BackColorNone50", 0x100, [](StyleFields&) {}, nullptr},
    {"BackColorTextMarker", 0x100, [](StyleFields& s) { s.backColor = 0x40000000; }, "background-color: #000000"},
};

class CharacterDeclaration : public ExportTest, public ::testing::WithParamInterface<CharacterCase> {};

TEST_P(CharacterDeclaration, InCharacterStyleWithItsBit) {
    StyleFields style = character();
    GetParam().change(style);
    // Only this one bit is set, so the exact comparison below also proves that no second
    // declaration comes along.
    style.charMask = GetParam().maskBit;
    const std::string css = exportedCss({style});
    if (GetParam().declaration == nullptr) {
        // An attribute without a value leaves out the whole rule, selector included, and not just
        // the line between the braces.
        EXPECT_EQ(css, "");
    } else {
        EXPECT_EQ(css, ruleText("c", {GetParam().declaration}));
    }
}

// The other bits select nothing else.
TEST_P(CharacterDeclaration, InCharacterStyleWithoutItsBit) {
    StyleFields style = character();
    GetParam().change(style);
    // Starts with all nine bits and removes the one under test. The two decoration bits go as
    // well, because either of them makes a character style write text-decoration even when nothing
    // is set. For the face case, 0x1FF becomes 0x1CE.
    style.charMask = 0x1FF & ~GetParam().maskBit & ~0x30u;
    style.italic = 0;
    // The italic bit writes font-style even without italic, so it is removed too. For the face
    // case this leaves 0x1C6, bits whose attributes are all unset.
    style.charMask &= ~0x8u;
    const std::string withoutBit = exportedCss({style});
    // A row with nullptr has no text to look for, and find must not be given a null pointer.
    if (GetParam().declaration != nullptr) {
        EXPECT_EQ(withoutBit.find(GetParam().declaration), std::string::npos) << withoutBit;
    }
    style.charMask = 0;
    EXPECT_EQ(exportedCss({style}), "");
}

// A paragraph style considers every character attribute, whatever its mask.
TEST_P(CharacterDeclaration, InParagraphStyleWhateverItsMask) {
    // No bits, the attribute's own bit and all bits must give the same result.
    for (std::uint32_t mask : {0u, GetParam().maskBit, 0x1FFu}) {
        StyleFields style = paragraph();
        GetParam().change(style);
        style.charMask = mask;
        // Stops before font-style, the fifth default. The attribute under test may have to stand
        // before, in place of or after it, so the rest is put together below.
        Declarations expected = {"text-align: left", "margin: 0pt 0pt 0pt 0pt", "list-style-type: disc",
                                 "list-style-position: inside"};
        // A std::string must not be built from a null pointer; the empty string stands for no
        // declaration from here on.
        const std::string declaration = GetParam().declaration == nullptr ? "" : GetParam().declaration;
        // rfind with position 0 matches at the start only, so this is a test for a prefix.
        const bool isStyle = declaration.rfind("font-style", 0) == 0;
        const bool beforeStyle = declaration.rfind("font-family", 0) == 0 || declaration.rfind("font-size", 0) == 0 ||
                                 declaration.rfind("font-weight", 0) == 0;
        if (beforeStyle) expected.push_back(declaration);
        // A paragraph style has font-style in every case. An italic row replaces the normal one
        // and does not add a second.
        expected.push_back(isStyle ? declaration : "font-style: normal");
        // Decoration and the two colours follow font-style. So "font-size: 12pt" ends up fifth,
        // before it, and "color: #FF0000" sixth, after it.
        if (!declaration.empty() && !beforeStyle && !isStyle) expected.push_back(declaration);
        EXPECT_EQ(exportedDeclarations(style), expected) << "charMask " << mask;
    }
}

INSTANTIATE_TEST_SUITE_P(Export, CharacterDeclaration, ::testing::ValuesIn(kCharacterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StyleConversionTest, CharacterStyleWithoutMaskMakesNoRule) {
    StyleFields style = character();
    style.faceName = "Arial";
    style.fontSize = -240;
    style.fontWeight = 700;
    style.italic = 1;
    style.underline = 1;
    style.strikeOut = 1;
    // Zero is black, a real colour that would be written if its bit were set. The same holds for
    // the background below, so the empty result is due to the mask alone.
    style.textColor = 0;
    style.backColor = 0;
    EXPECT_EQ(exportedCss({style}), "");
}

TEST_F(StyleConversionTest, CharacterStyleItalicBitWithoutItalic) {
    StyleFields style = character();
    // Unlike face, size and weight, where an unset value writes nothing, italic has a written form
    // for off, so the bit alone is enough to make a rule.
    style.charMask = 0x8;
    EXPECT_EQ(exportedCss({style}), ruleText("c", {"font-style: normal"}));
}

struct DecorationCase {
    // 1 starts from the paragraph helper, the value 2 of the other rows from the character helper.
    std::uint16_t kind;
    std::uint32_t charMask;
    std::uint8_t underline;
    std::uint8_t strikeOut;
    // The text after "text-decoration: ", including the blank that follows underline when no
    // line-through comes after it.
    const char* decoration;  // nullptr: none made
};

// The flags are converted to int because a stream would print a std::uint8_t as a character.
void PrintTo(const DecorationCase& c, std::ostream* os) {
    *os << "kind " << c.kind << " mask " << c.charMask << " u" << int{c.underline} << " s" << int{c.strikeOut};
}

class TextDecoration : public ExportTest, public ::testing::WithParamInterface<DecorationCase> {};

TEST_P(TextDecoration, IsMadeAsTheFlagsSay) {
    StyleFields style = GetParam().kind == 1 ? paragraph() : character();
    style.charMask = GetParam().charMask;
    style.underline = GetParam().underline;
    style.strikeOut = GetParam().strikeOut;
    const std::string css = exportedCss({style});
    const std::size_t at = css.find("text-decoration: ");
    if (GetParam().decoration == nullptr) {
        EXPECT_EQ(at, std::string::npos) << css;
    } else {
        // The search includes the line end. Otherwise the expected "underline " would also be
        // found in "underline line-through" and the test would pass for the wrong text.
        EXPECT_NE(css.find(std::string("\ttext-decoration: ") + GetParam().decoration + ";\r\n"), std::string::npos)
            << css;
    }
}

// In a character style a flag counts only with its own bit, 0x10 or 0x20. If one of these bits is
// set but no flag counts, "none" is written; if neither is set, nothing is. A paragraph style
// looks at the flags alone and leaves the declaration out when both are zero.
const DecorationCase kDecorationCases[] = {
    {2, 0x10, 0, 0, "none"},
    {2, 0x20, 0, 0, "none"},
    {2, 0x30, 0, 0, "none"},
    {2, 0x10, 0, 1, "none"},  // strike-through not considered without its bit
    {2, 0x20, 1, 0, "none"},
    {2, 0x10, 1, 1, "underline "},
    {2, 0x20, 1, 1, "line-through"},
    {2, 0x30, 1, 1, "underline line-through"},
    {2, 0x30, 1, 0, "underline "},
    {2, 0x00, 1, 1, nullptr},
    {1, 0x00, 1, 1, "underline line-through"},
    {1, 0x00, 1, 0, "underline "},
    {1, 0x00, 0, 1, "line-through"},
    {1, 0x30, 0, 0, nullptr},  // "none" is for character styles only
    {1, 0x00, 0, 0, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Export, TextDecoration, ::testing::ValuesIn(kDecorationCases));

TEST_F(StyleConversionTest, CharacterDeclarationsInOrder) {
    StyleFields style = character();
    // All nine bits are set, but strikeOut is left unset on purpose: its bit adds nothing here and
    // the decoration stays "underline " with its blank.
    style.charMask = 0x1FF;
    style.faceName = "Courier";
    style.fontSize = -180;
    style.fontWeight = 400;
    style.italic = 1;
    style.underline = 1;
    style.textColor = 0x00102030;
    style.backColor = 0x00405060;
    EXPECT_EQ(exportedCss({style}),
              ruleText("c", {"font-family: 'Courier'", "font-size: 9pt", "font-weight: normal", "font-style: italic",
                             "text-decoration: underline ", "color: #302010", "background-color: #605040"}));
}

// ---- body --------------------------------------------------------------------------

class BodyName : public ExportTest, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(BodyName, DropsMarginIndentAndParagraphBackground) {
    StyleFields style = paragraph(GetParam());
    // For an ordinary name this type would write "text-indent: 2pt" from the first indent of 40,
    // and the left indent of 100 would give a margin of 5pt. Neither may appear for body.
    style.listType = 1;
    style.leftIndent = 100;
    style.firstIndent = 40;
    style.paraBackColor = 0x000000FF;
    style.lineSpacing = 150;
    // 0x200 is set, so the paragraph background would count under another name. Its absence from
    // the result is therefore due to the name. 0x1 gives a border on the left, the last of the
    // four values.
    style.borderFlags = 0x200 | 0x1;
    style.borderWidth = 15;
    style.paraFlags = 0x8000;
    // The names are plain ASCII, so copying unit by unit into a std::string below is enough. The
    // selector keeps its spelling: BODY is not turned into body.
    const std::u16string name = GetParam();
    EXPECT_EQ(exportedCss({style}),
              ruleText(std::string(name.begin(), name.end()),
                       {"text-align: center", "line-height: 150%", "border-color: #000000", "border-style: solid",
                        "border-width: 0px 0px 0px 1px", "padding: 0pt 0pt 0pt 0pt", "font-style: normal"}));
}

TEST_P(BodyName, KeepsListsAndCharacterAttributes) {
    StyleFields style = paragraph(GetParam());
    style.listType = 4;
    style.firstIndent = -20;
    // The character background is kept for body, unlike paraBackColor, although both are written
    // as background-color.
    style.backColor = 0x00FFFFFF;
    const std::u16string name = GetParam();
    EXPECT_EQ(exportedCss({style}),
              ruleText(std::string(name.begin(), name.end()),
                       {"text-align: left", "list-style-type: lower-alpha", "list-style-position: outside",
                        "font-style: normal", "background-color: #FFFFFF"}));
}

// The comparison with body ignores case.
INSTANTIATE_TEST_SUITE_P(Export, BodyName, ::testing::Values(u"body", u"BODY", u"Body", u"bOdY"));

TEST_F(StyleConversionTest, NamesLikeBodyAreOrdinary) {
    // One letter too many, one too few, and a blank at either end: none of these may lose its
    // margin or its paragraph background.
    for (const char16_t* name : {u"bodyx", u"bod", u"body ", u" body"}) {
        StyleFields style = paragraph(name);
        style.paraBackColor = 0x000000FF;
        const Declarations declarations = exportedDeclarations(style);
        // Guards the two index accesses below.
        ASSERT_GE(declarations.size(), 3u);
        EXPECT_EQ(declarations[1], "margin: 0pt 0pt 0pt 0pt");
        EXPECT_EQ(declarations[2], "background-color: #FF0000");
    }
}

// The body test looks at nameBytes and the first four units only.
TEST_F(StyleConversionTest, BodyIsFourUnitsInTenNameBytes) {
    // The length is given because the constructor would otherwise stop at the zero. Five units and
    // a terminator make 12 bytes, while plain body has (4 + 1) * 2 = 10.
    StyleFields longer = paragraph(std::u16string(u"body\0", 5));  // nameBytes 12: not a body style
    EXPECT_EQ(exportedDeclarations(longer)[1], "margin: 0pt 0pt 0pt 0pt");

    StyleFields fifthUnit = paragraph(u"bodyX");
    fifthUnit.nameBytes = 10;  // five units, no zero among them: still a body style
    std::string selector;
    const Declarations declarations = declarationsOfRule(exportedCss({fifthUnit}), &selector);
    // The selector takes all five units within nameBytes, even though four were enough to treat
    // the style as body.
    EXPECT_EQ(selector, "bodyX");
    // Margin is gone, as for a real body style, while the list declarations stay.
    EXPECT_EQ(declarations, (Declarations{"text-align: left", "list-style-type: disc", "list-style-position: inside",
                                          "font-style: normal"}));
}

// ---- names ---------------------------------------------------------------------------

struct NameCase {
    std::u16string name;
    // Bytes in the ANSI code page, not UTF-8.
    std::string selector;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.selector; }

class SelectorName : public ExportTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SelectorName, IsTheAnsiNameWithUnderscores) {
    StyleFields style = character(GetParam().name);
    style.fontWeight = 700;
    // Some declaration is needed, or the style would make no rule and its name would not be
    // written.
    style.charMask = 0x4;
    EXPECT_EQ(exportedCss({style}), ruleText(GetParam().selector, {"font-weight: bold"}));
}

// Each blank becomes one underscore, without merging or trimming; a tab, dots, colons and brackets
// stay as they are. The bytes 0xE9 and 0x80 are those of Windows-1252. Units without a counterpart
// there become one question mark each, so the last but one name, a surrogate pair, gives two.
const NameCase kNameCases[] = {
    {u"Heading 1", "Heading_1"},
    {u"  two  blanks ", "__two__blanks_"},
    {u"a.b:c\td[x]", "a.b:c\td[x]"},
    {u"caf\u00E9", "caf\xE9"},
    {u"\u20AC", "\x80"},
    {u"\u4E00\u4E8C x", "??_x"},
    {u"\U0001F600", "??"},
    {u"UPPER lower", "UPPER_lower"},
};

INSTANTIATE_TEST_SUITE_P(Export, SelectorName, ::testing::ValuesIn(kNameCases));

TEST_F(StyleConversionTest, NameIsReadWithinNameBytes) {
    StyleFields style = character(u"abcdef");
    style.fontWeight = 700;
    style.charMask = 0x4;
    // Six bytes are three units, so the name ends after abc although more units and no zero
    // follow.
    style.nameBytes = 6;
    EXPECT_EQ(exportedCss({style}), ruleText("abc", {"font-weight: bold"}));
    style.nameBytes = 7;  // an odd byte does not make a unit
    EXPECT_EQ(exportedCss({style}), ruleText("abc", {"font-weight: bold"}));
    // The explicit length keeps the zero and the two letters after it in the name.
    style.name = std::u16string(u"ab\0cd", 5);
    // Room for all five units and a terminator, yet reading ends at the first zero. The name ends
    // at whichever comes first, a zero or nameBytes.
    style.nameBytes = 12;
    EXPECT_EQ(exportedCss({style}), ruleText("ab", {"font-weight: bold"}));
}

TEST_F(StyleConversionTest, LongNameIsWhole) {
    // Long enough to show a fixed buffer or a cut-off: the comparison below covers all 5000
    // letters.
    StyleFields style = character(std::u16string(5000, u'n'));
    style.italic = 1;
    style.charMask = 0x8;
    EXPECT_EQ(exportedCss({style}), ruleText(std::string(5000, 'n'), {"font-style: italic"}));
}

class ForbiddenCharacter : public ExportTest, public ::testing::WithParamInterface<char16_t> {};

// The whole export fails and writes nothing, whatever came before.
TEST_P(ForbiddenCharacter, EndsTheExportWithCode11) {
    StyleFields good = character(u"Good");
    good.fontWeight = 700;
    good.charMask = 0x4;
    // A copy of the good style, so the name is the sole difference and must be the cause of code
    // 11.
    StyleFields bad = good;
    // The character stands in the middle of the name; the test below has it at the end and as the
    // whole name.
    bad.name = std::u16string(u"12") + GetParam() + u"05";
    StyleFields later = good;
    later.name = u"Later";
    // The bad record has a convertible one on either side, so the test would notice if earlier
    // rules were kept or later ones still written.
    const Bytes host = hostBlockOf({good, bad, later});

    const MemoryExport memory = exportToMemory(host);
    EXPECT_EQ(memory.code, 11);
    EXPECT_FALSE(memory.blockStored);
    // The caller's count keeps the value it had before the call; it is not even set to zero.
    EXPECT_EQ(memory.bytesWritten, kUntouchedCount);

    // 7 is the length of "before|". After the failure the file ends at that position: the old text
    // behind it is gone and no rule has been added, not even the one for Good.
    const FileExport file = exportToFile(host, "before|after", 7);
    EXPECT_EQ(file.code, 11);
    EXPECT_EQ(file.contents, "before|");
    EXPECT_EQ(file.bytesWritten, kUntouchedCount);
}

// Also in a style that makes no rule, and in a paragraph style.
TEST_P(ForbiddenCharacter, CountsEvenWithoutDeclarations) {
    // Without mask bits this style would be left out silently if its name were fine. The name is
    // thus checked whether or not a rule results.
    StyleFields empty = character(std::u16string(u"x") + GetParam());
    EXPECT_EQ(exportToMemory(hostBlockOf({empty})).code, 11);
    StyleFields para = paragraph(std::u16string(1, GetParam()));
    EXPECT_EQ(exportToMemory(hostBlockOf({para})).code, 11);
}

// Dots, colons and brackets are not among them; the name table above shows them passing unchanged.
INSTANTIATE_TEST_SUITE_P(Export, ForbiddenCharacter, ::testing::Values(u'#', u'{', u'}', u'/', u'@', u'\\'));

// Skipped records are not converted, so their names don't matter.
TEST_F(StyleConversionTest, SkippedRecordsMayHaveAnyName) {
    StyleFields neither = character(u"a/b");
    // Kind 0 is neither paragraph nor character. With kind 2 the slash in the name would end the
    // export with code 11; here the record is passed over and the next one is still written.
    neither.kind = 0;
    StyleFields good = character(u"ok");
    good.italic = 1;
    good.charMask = 0x8;
    EXPECT_EQ(exportedCss({neither, good}), ruleText("ok", {"font-style: italic"}));
}

}  // namespace
}  // namespace cssfilter::test_support
