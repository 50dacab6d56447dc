// The based-on reduction: attributes equal to the parent's are reset to
// their neutral values before conversion, in table order, never against a
// parent named body, never for parent indexes below 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/parent_reduction.h"
#include "export_runner.h"
#include "base/little_endian.h"
#include "hostdata/style_record.h"

namespace cssfilter::test_support {
namespace {

using Declarations = std::vector<std::string>;
using ParentReductionTest = ExportTest;

StyleFields paragraph(std::u16string name) {
    StyleFields style;
    style.name = std::move(name);
    return style;
}

StyleFields character(std::u16string name) {
    StyleFields style = paragraph(std::move(name));
    style.kind = 2;
    return style;
}

// Record 1 is never a parent that reduces anything; tests start with it.
StyleFields first() {
    // Kind 0 keeps this record out of the text while it still takes index 1. The style passed
    // after it is therefore record 2, the lowest index that works as a parent.
    StyleFields style = character(u"First");
    style.kind = 0;
    return style;
}

// The declarations of the rule for `selector` in `css`.
Declarations declarationsFor(const std::string& css, const std::string& selector) {
    const std::string head = selector + " {";
    // Asking for the line break before the head keeps Child from matching the end of a longer
    // name. The first rule of the text has no line break before it, which is why the next line
    // also tries position 0.
    std::size_t at = css.rfind("\r\n" + head);
    // A match at the very start wins. Otherwise 2 is added to skip the line break, but not to
    // npos, which would wrap round to 1 and look like a valid position.
    at = css.compare(0, head.size(), head) == 0 ? 0 : (at == std::string::npos ? at : at + 2);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no rule " << selector << " in " << css;
        return {};
    }
    const std::size_t end = css.find("\r\n}\r\n", at);
    return declarationsOfRule(css.substr(at, end + 5 - at));
}

TEST_F(ParentReductionTest, EqualFaceAndSizeAreDropped) {
    StyleFields base = character(u"Base");
    base.faceName = "Arial";
    base.fontSize = -240;
    base.charMask = 0x3;
    StyleFields child = base;
    child.name = u"Child";
    child.parentIndex = 2;
    child.fontWeight = 700;
    // Bits 0x1, 0x2 and 0x4 stand for face, size and weight. The first two fields equal those of
    // record 2 and drop out with their bits, so of 0x7 the weight bit alone is left.
    child.charMask = 0x7;
    EXPECT_EQ(declarationsFor(exportedCss({first(), base, child}), "Child"), Declarations{"font-weight: bold"});

    child.fontSize = -200;
    EXPECT_EQ(declarationsFor(exportedCss({first(), base, child}), "Child"),
              (Declarations{"font-size: 10pt", "font-weight: bold"}));
}

// A character style whose only declarations equal its parent's makes no rule.
TEST_F(ParentReductionTest, FullyReducedCharacterStyleMakesNoRule) {
    StyleFields base = character(u"Base");
    base.italic = 1;
    base.textColor = 0x00FF00;
    // 0x88 is italic, 0x08, with text colour, 0x80. The child copies both values and both bits,
    // loses both bits, and with an empty mask has nothing to write.
    base.charMask = 0x88;
    StyleFields child = base;
    child.name = u"Child";
    child.parentIndex = 2;
    EXPECT_EQ(exportedCss({first(), base, child}), ruleText("Base", {"font-style: italic", "color: #00FF00"}));
}

TEST_F(ParentReductionTest, ParagraphFlagsGoAsOneWord) {
    StyleFields base = paragraph(u"Base");
    base.paraFlags = 0x8000 | 0x10 | 0x20;
    StyleFields child = base;
    child.name = u"Child";
    child.parentIndex = 2;
    Declarations declarations = declarationsFor(exportedCss({first(), base, child}), "Child");
    ASSERT_FALSE(declarations.empty());
    EXPECT_EQ(declarations[0], "text-align: left");
    EXPECT_EQ(declarations[1], "margin: 0pt 0pt 0pt 0pt");

    // The child still shares 0x8000 and 0x10 with its parent and differs by 0x20 alone. As the
    // flags are compared as a single word, the shared bits stay too, which gives the centring and
    // the page break.
    child.paraFlags = 0x8000 | 0x10;
    declarations = declarationsFor(exportedCss({first(), base, child}), "Child");
    ASSERT_GE(declarations.size(), 2u);
    EXPECT_EQ(declarations[0], "text-align: center");
    EXPECT_EQ(declarations[1], "page-break-before: always");
}

TEST_F(ParentReductionTest, EqualIndentWritesZeroSide) {
    StyleFields base = paragraph(u"Base");
    base.leftIndent = 720;
    base.spaceBefore = 100;
    StyleFields child = base;
    child.name = u"Child";
    child.parentIndex = 2;
    // Lengths are in twentieths of a point: 120 gives a top margin of 6pt and 40 a right margin of
    // 2pt. The left indent of 720 equals the parent's and becomes 0, where 36pt would stand
    // without the reduction.
    child.spaceBefore = 120;
    child.rightIndent = 40;
    EXPECT_EQ(declarationsFor(exportedCss({first(), base, child}), "Child")[1], "margin: 6pt 2pt 0pt 0pt");
}

// Paragraph styles write their text colour and italic whatever their mask,
// so the neutral values show.
TEST_F(ParentReductionTest, NeutralValuesOfParagraphStylesAreWritten) {
    StyleFields base = paragraph(u"Base");
    base.textColor = 0x00123456;
    base.italic = 1;
    base.listType = 1;
    StyleFields child = base;
    child.name = u"Child";
    child.parentIndex = 2;
    EXPECT_EQ(declarationsFor(exportedCss({first(), base, child}), "Child"),
              (Declarations{"text-align: left", "margin: 0pt 0pt 0pt 0pt", "text-indent: 0pt", "font-style: normal",
                            "color: #000000"}));
}

TEST_F(ParentReductionTest, CharacterStyleLosesTheMaskBit) {
    StyleFields base = character(u"Base");
    base.textColor = 0x00123456;
    base.backColor = 0x00654321;
    base.charMask = 0x180;
    StyleFields child = base;
    child.name = u"Child";
    child.parentIndex = 2;
    child.underline = 1;
    // 0x190 is the parent's 0x180, text and background colour, plus 0x10 for underline. Equal
    // colours take their two bits away, 0x10 remains, and the underline is the one declaration.
    child.charMask = 0x190;
    EXPECT_EQ(declarationsFor(exportedCss({first(), base, child}), "Child"),
              Declarations{"text-decoration: underline "});
}

// The text background's neutral value is the second no-background marker.
TEST_F(ParentReductionTest, EqualTextBackgroundOfParagraphStyleIsDropped) {
    StyleFields base = paragraph(u"Base");
    base.backColor = 0x000000FF;
    StyleFields child = base;
    child.name = u"Child";
    child.parentIndex = 2;
    const std::string css = exportedCss({first(), base, child});
    EXPECT_EQ(declarationsFor(css, "Base").back(), "background-color: #FF0000");
    // The text colour marker equals the parent's too and becomes black.
    EXPECT_EQ(declarationsFor(css, "Child"),
              (Declarations{"text-align: left", "margin: 0pt 0pt 0pt 0pt", "text-indent: 0pt", "font-style: normal",
                            "color: #000000"}));
}

TEST_F(ParentReductionTest, EqualListTypeBecomesNoList) {
    StyleFields base = paragraph(u"Base");
    base.listType = 3;
    base.firstIndent = -360;
    StyleFields child = base;
    child.name = u"Child";
    child.parentIndex = 2;
    child.firstIndent = -200;
    EXPECT_EQ(declarationsFor(exportedCss({first(), base, child}), "Child"),
              (Declarations{"text-align: left", "margin: 0pt 0pt 0pt 0pt", "text-indent: -10pt", "font-style: normal",
                            "color: #000000"}));
}

// borderColor and paraBackColor are never compared; the neutral border
// flags 0x200 make the paragraph background valid.
TEST_F(ParentReductionTest, EqualBorderFlagsLeaveTheBackground) {
    StyleFields base = paragraph(u"Base");
    base.borderFlags = 0xF;
    base.borderWidth = 20;
    base.paraBackColor = 0x0000FF00;
    StyleFields child = base;
    child.name = u"Child";
    child.parentIndex = 2;
    // The width differs and is kept, but it has no effect: the equal flags 0xF have become 0x200,
    // and with that value the child writes no border lines.
    child.borderWidth = 40;
    const std::string css = exportedCss({first(), base, child});
    EXPECT_EQ(declarationsFor(css, "Base"),
              (Declarations{"text-align: left", "margin: 0pt 0pt 0pt 0pt", "border-color: black", "border-style: solid",
                            "border-width: 1px", "padding: 0pt", "list-style-type: disc",
                            "list-style-position: inside", "font-style: normal"}));
    EXPECT_EQ(declarationsFor(css, "Child"),
              (Declarations{"text-align: left", "margin: 0pt 0pt 0pt 0pt", "text-indent: 0pt",
                            "background-color: #00FF00", "font-style: normal", "color: #000000"}));
}

class BodyParent : public ExportTest, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(BodyParent, KeepsEverything) {
    StyleFields body = paragraph(GetParam());
    body.faceName = "Arial";
    body.paraFlags = 0x4000;
    body.italic = 1;
    StyleFields child = body;
    child.name = u"Child";
    child.parentIndex = 2;
    EXPECT_EQ(declarationsFor(exportedCss({first(), body, child}), "Child"),
              (Declarations{"text-align: right", "margin: 0pt 0pt 0pt 0pt", "list-style-type: disc",
                            "list-style-position: inside", "font-family: 'Arial'", "font-style: italic"}));
}

// Four spellings, since the name is matched without regard to case.
INSTANTIATE_TEST_SUITE_P(Export, BodyParent, ::testing::Values(u"body", u"BODY", u"Body", u"boDY"));

TEST_F(ParentReductionTest, ParentsNamedLikeBodyReduce) {
    // One letter more, one less, no name and a trailing space: the match has to cover the whole
    // name, so all four parents reduce their child, and its equal 0x4000, right alignment, is
    // reset to left.
    for (const std::u16string& name : {std::u16string(u"bodyx"), std::u16string(u"bod"), std::u16string(u""),
                                       std::u16string(u"body ")}) {
        StyleFields parent = paragraph(name);
        parent.kind = 0;  // exported or not, a parent is a parent
        parent.paraFlags = 0x4000;
        StyleFields child = paragraph(u"Child");
        child.paraFlags = 0x4000;
        child.parentIndex = 2;
        EXPECT_EQ(declarationsFor(exportedCss({first(), parent, child}), "Child")[0], "text-align: left");
    }
}

// The body test of a parent reads its name up to the zero unit.
TEST_F(ParentReductionTest, BodyParentNameEndsAtItsZero) {
    // The length 6 is needed, as a string built from the literal alone would end at the zero. The
    // name then holds body, a zero and an x, and the x must not stop it from counting as body.
    StyleFields body = paragraph(std::u16string(u"body\0x", 6));
    body.kind = 0;
    body.paraFlags = 0x4000;
    StyleFields child = paragraph(u"Child");
    child.paraFlags = 0x4000;
    child.parentIndex = 2;
    EXPECT_EQ(declarationsFor(exportedCss({first(), body, child}), "Child")[0], "text-align: right");
}

// ... and reads it on past nameBytes: a nameBytes too small for "body"
// does not hide it.
TEST_F(ParentReductionTest, BodyParentNameGoesOnPastNameBytes) {
    // In 16-bit units body takes 8 bytes. A nameBytes of 4 covers half of it, 3 ends inside a
    // unit, and 8 leaves no room for the closing zero; the parent counts as body in all three
    // cases.
    for (std::uint16_t nameBytes : {std::uint16_t{4}, std::uint16_t{8}, std::uint16_t{3}}) {
        StyleFields body = paragraph(u"body");
        body.kind = 0;
        body.nameBytes = nameBytes;
        body.paraFlags = 0x4000;
        StyleFields child = paragraph(u"Child");
        child.paraFlags = 0x4000;
        child.parentIndex = 2;
        EXPECT_EQ(declarationsFor(exportedCss({first(), body, child}), "Child")[0], "text-align: right") << nameBytes;
    }
}

class NoReductionIndex : public ExportTest, public ::testing::WithParamInterface<int> {};

// Below 2, and beyond the table, a parent index means no parent.
TEST_P(NoReductionIndex, KeepsEverything) {
    // All three records carry the same 0x4000, so an index wrongly resolved to record 1, 2 or the
    // child itself would show as left alignment in place of right.
    StyleFields record1 = paragraph(u"One");
    record1.paraFlags = 0x4000;
    StyleFields record2 = record1;
    record2.name = u"Two";
    StyleFields child = record1;
    child.name = u"Child";
    child.parentIndex = static_cast<std::int16_t>(GetParam());
    const MemoryExport result = exportToMemory(hostBlockOf({record1, record2, child}));
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(declarationsFor(result.text, "Child")[0], "text-align: right");
}

// The table has three records, so 4 is the first index past its end. 2 and 3 are left out because
// they do name a parent, the second record and the child itself.
INSTANTIATE_TEST_SUITE_P(Export, NoReductionIndex, ::testing::Values(1, 0, -1, -32768, 4, 5, 32767));

// A style may name itself as its parent: every compared field is then
// equal to itself and is reset.
TEST_F(ParentReductionTest, SelfParentResetsComparedFields) {
    StyleFields self = paragraph(u"Self");
    self.paraFlags = 0x4000;
    self.borderFlags = 0xF;
    // The colour shows because the border flags, equal to themselves, become 0x200. With red in
    // the low byte, 0x00010203 is written as #030201.
    self.paraBackColor = 0x00010203;
    self.parentIndex = 2;
    EXPECT_EQ(declarationsFor(exportedCss({first(), self}), "Self"),
              (Declarations{"text-align: left", "margin: 0pt 0pt 0pt 0pt", "text-indent: 0pt",
                            "background-color: #030201", "font-style: normal", "color: #000000"}));
}

// The first "[NORMAL]" style is not exported but still serves as a parent.
TEST_F(ParentReductionTest, NormalStyleServesAsParent) {
    StyleFields normal = character(u"[NORMAL]");
    normal.faceName = "Arial";
    normal.charMask = 0x1;
    StyleFields child = normal;
    child.name = u"Child";
    child.parentIndex = 2;
    child.fontWeight = 700;
    child.charMask = 0x5;
    EXPECT_EQ(exportedCss({first(), normal, child}), ruleText("Child", {"font-weight: bold"}));
}

// Mask 0x5 covers face and weight. Styles built here differ in name and parent alone, so in the
// chain tests the order of the records decides what is kept.
StyleFields faceStyle(std::u16string name, std::int16_t parentIndex) {
    StyleFields style = character(std::move(name));
    style.faceName = "Garamond";
    style.charMask = 0x1;
    style.fontWeight = 700;
    style.charMask |= 0x4;
    style.parentIndex = parentIndex;
    return style;
}

// Q is reduced against P and loses the face; R then meets Q's cleared face.
TEST_F(ParentReductionTest, ChainInTableOrder) {
    // The records are reduced in place, one after the other. P is 2, Q is 3 and R is 4; when R's
    // turn comes, Q already has an empty face and weight 0, so neither of R's values is equal and
    // both stay.
    const std::string css = exportedCss({first(), faceStyle(u"P", 0), faceStyle(u"Q", 2), faceStyle(u"R", 3)});
    // Q keeps nothing and makes no rule; R differs from Q's neutral values.
    EXPECT_EQ(css, ruleText("P", {"font-family: 'Garamond'", "font-weight: bold"}) +
                       ruleText("R", {"font-family: 'Garamond'", "font-weight: bold"}));
}

// R before Q: R meets Q's face before Q is reduced and loses it.
TEST_F(ParentReductionTest, ChainWithChildBeforeParent) {
    // Here R is record 3 and its parent Q record 4. R still finds Garamond and 700 in Q and loses
    // both, and then Q loses both to P, which leaves P's rule alone.
    const std::string css = exportedCss({first(), faceStyle(u"P", 0), faceStyle(u"R", 4), faceStyle(u"Q", 2)});
    EXPECT_EQ(css, ruleText("P", {"font-family: 'Garamond'", "font-weight: bold"}));
}

// Face names are compared within their 32 bytes, also when they fill them.
TEST_F(ParentReductionTest, FaceNamesAreComparedWithin32Bytes) {
    // 32 characters fill the field and leave no room for a closing zero, so a comparison that
    // looks for one would run on into the bytes behind it.
    const std::string full(32, 'W');
    StyleFields parent = faceStyle(u"Parent", 0);
    parent.faceName = full;
    StyleFields child = faceStyle(u"Child", 2);
    child.faceName = full;
    child.fontWeight = 400;
    Bytes parentRecord = buildStyleRecord(parent);
    Bytes childRecord = buildStyleRecord(child);
    // What follows the face names differs: it must not take part.
    parentRecord[StyleRecord::kFaceName + 32] = 'a';
    childRecord[StyleRecord::kFaceName + 32] = 'b';
    HostBlockSpec spec;
    spec.records = {buildStyleRecord(first()), parentRecord, childRecord};
    const MemoryExport equal = exportToMemory(buildHostBlock(spec));
    ASSERT_EQ(equal.code, 0);
    EXPECT_EQ(declarationsFor(equal.text, "Child"), Declarations{"font-weight: normal"});

    // A difference in the last of the 32 bytes has to count as well, so the face comes back.
    // records[2] is the third record, the child.
    child.faceName[31] = 'V';
    spec.records[2] = buildStyleRecord(child);
    const MemoryExport different = exportToMemory(buildHostBlock(spec));
    EXPECT_EQ(declarationsFor(different.text, "Child"),
              (Declarations{"font-family: '" + child.faceName + "'", "font-weight: normal"}));
}

TEST_F(ParentReductionTest, FaceNameDifferingInLengthIsKept) {
    StyleFields parent = faceStyle(u"Parent", 0);
    StyleFields child = faceStyle(u"Child", 2);
    child.faceName = "Garamond Bold";
    child.fontWeight = 400;
    EXPECT_EQ(declarationsFor(exportedCss({first(), parent, child}), "Child"),
              (Declarations{"font-family: 'Garamond Bold'", "font-weight: normal"}));
}

// ---- the reduction on records ------------------------------------------------------

Bytes recordWithEveryField(std::uint8_t seed) {
    StyleFields style = paragraph(u"r");
    // The seed changes size, italic, underline and strikeout and nothing else. The same seed gives
    // equal records, while seeds 1 and 2 agree in weight, face, colours and all the paragraph
    // fields.
    style.fontSize = static_cast<std::int16_t>(-200 - seed);
    style.fontWeight = 700;
    style.italic = seed;
    style.underline = seed;
    style.strikeOut = seed;
    style.faceName = "Face";
    style.textColor = 0x00112233;
    style.backColor = 0x00445566;
    style.paraFlags = 0x8001;
    style.leftIndent = 1;
    style.rightIndent = 2;
    style.firstIndent = 3;
    style.spaceBefore = 4;
    style.spaceAfter = 5;
    style.lineSpacing = 6;
    style.borderFlags = 0x7;
    style.borderWidth = 8;
    style.borderSpace = 9;
    style.listType = 3;
    style.listStart = 11;
    style.listField216 = 12;
    style.listField217 = 13;
    style.listField219 = 14;
    style.listField221 = 15;
    style.listField223 = 16;
    style.listField226 = 17;
    style.bulletChar = 18;
    style.borderColor = 19;
    style.paraBackColor = 20;
    style.charMask = 0x1FF;
    style.paraMask = 0x3FFFFF;
    return buildStyleRecord(style);
}

TEST(ParentReductionFields, EveryComparedFieldTakesItsNeutralValue) {
    const Bytes parent = recordWithEveryField(1);
    Bytes child = recordWithEveryField(1);
    // The calls take the character fields in parts: 0x2 the size, then the face name with bit 0x1,
    // then 0x1BC the rest. Bit 0x40 is in none of them and is what remains of 0x1FF.
    clearCharacterAttributes(parent, child, 0x2);
    clearEqualFaceName(parent, child);
    clearCharacterAttributes(parent, child, 0x1BC);
    clearParagraphAttributes(parent, child, 0x3FBFF);

    // Every compared field neutral; listField216, listField219, borderColor,
    // paraBackColor and the masks but for charMask kept.
    StyleRecordFields expected = readStyleRecordFields(parent);
    expected.fontSize = 0;
    expected.fontWeight = 0;
    expected.italic = 0;
    expected.underline = 0;
    expected.strikeOut = 0;
    expected.faceName.clear();
    expected.faceNameW.clear();
    expected.textColor = 0;
    // Zero would be black, a real colour, so the neutral background is a value with the top bit
    // set.
    expected.backColor = 0x80000000;
    expected.paraFlags = 0;
    expected.leftIndent = 0;
    expected.rightIndent = 0;
    expected.firstIndent = 0;
    expected.spaceBefore = 0;
    expected.spaceAfter = 0;
    expected.lineSpacing = 0;
    expected.borderFlags = 0x200;
    expected.borderWidth = 0;
    expected.borderSpace = 0;
    expected.listType = 1;
    expected.listStart = 0;
    expected.listField217 = 0;
    expected.listField221 = 0;
    expected.listField223 = 0;
    expected.listField226 = 0;
    expected.bulletChar = 0;
    expected.charMask = 0x40;
    EXPECT_EQ(readStyleRecordFields(child), expected);
    // The face names are cleared to their last byte.
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(readU8(child, StyleRecord::kFaceName + i), 0) << i;
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(readU8(child, StyleRecord::kFaceNameW + i), 0) << i;
}

// The masks select rows; nothing else is touched.
TEST(ParentReductionFields, MaskSelectsTheRows) {
    const Bytes parent = recordWithEveryField(1);
    Bytes child = recordWithEveryField(1);
    clearCharacterAttributes(parent, child, 0x2);
    EXPECT_EQ(readU16(child, StyleRecord::kFontSize), 0);
    // 0x1FF loses 0x2 and becomes 0x1FD. The weight is equal as well but its bit is not in the
    // mask, so it stays.
    EXPECT_EQ(readU32(child, StyleRecord::kCharMask), 0x1FDu);
    EXPECT_EQ(readU16(child, StyleRecord::kFontWeight), 700);
    // Paragraph rows have their own numbering: 0x2 is the left indent here, not the font size, and
    // 0x800 is the list type. The right indent and the flags are equal too but not selected.
    clearParagraphAttributes(parent, child, 0x2 | 0x800);
    EXPECT_EQ(readU16(child, StyleRecord::kLeftIndent), 0);
    EXPECT_EQ(readU16(child, StyleRecord::kListType), 1);
    EXPECT_EQ(readU16(child, StyleRecord::kRightIndent), 2);
    EXPECT_EQ(readU16(child, StyleRecord::kParaFlags), 0x8001);
}

TEST(ParentReductionFields, DifferentFieldsStay) {
    const Bytes parent = recordWithEveryField(1);
    const Bytes original = recordWithEveryField(2);
    Bytes child = original;
    clearCharacterAttributes(parent, child, 0x2);
    clearCharacterAttributes(parent, child, 0x1BC);
    EXPECT_EQ(readU16(child, StyleRecord::kFontWeight), 0);  // equal
    EXPECT_EQ(readU16(child, StyleRecord::kFontSize), readU16(original, StyleRecord::kFontSize));
    EXPECT_EQ(readU8(child, StyleRecord::kItalic), 2);
    // Weight 0x4, text colour 0x80 and background 0x100 are equal and lose their bits, which
    // leaves 0x7B. The face bit 0x1 stays, as clearEqualFaceName is not called here.
    EXPECT_EQ(readU32(child, StyleRecord::kCharMask), 0x1FFu & ~0x84u & ~0x100u);
}

}  // namespace
}  // namespace cssfilter::test_support
