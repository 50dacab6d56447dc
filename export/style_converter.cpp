#include "export/style_converter.h"

#include <iterator>
#include <string>
#include <string_view>

#include "export/style_name.h"
#include "export/value_text.h"
#include "hostdata/style_record.h"
#include "model/css_factory.h"
#include "base/property_ids.h"
#include "values/number_text.h"

namespace cssfilter {
namespace {

namespace Rec = StyleRecord;

// Twenty from the paragraph steps (the widow and orphan steps give two
// each, the border step four, the list step two) and seven from the
// character steps.
constexpr std::size_t kMostDeclarations = 27;

// Appends declarations to the rule's list in the order they are made.
class Declarations {
public:
    explicit Declarations(DeclarationList& list) : list_(list) {}
    void add(std::int16_t property, std::string_view value) {
        list_.push_back(CssFactory::current().createDeclaration(property, value));
    }
    void add(std::int16_t property, const ValueText& value) { add(property, value.view()); }

private:
    DeclarationList& list_;
};

std::string_view alignmentText(std::uint16_t paraFlags) {
    switch (paraFlags & Rec::ParaFlags::AlignmentBits) {
        case Rec::ParaFlags::AlignRight: return "right";
        case Rec::ParaFlags::AlignCenter: return "center";
        case Rec::ParaFlags::AlignJustify: return "justify";
        default: return "left";
    }
}

// The keep, break and widow bits are independent of one another.
void addBreaks(std::uint16_t paraFlags, Declarations& out) {
    if (paraFlags & Rec::ParaFlags::KeepTogether) out.add(Property::PageBreakInside, "avoid");
    if (paraFlags & Rec::ParaFlags::KeepWithNext) out.add(Property::PageBreakAfter, "avoid");
    if (paraFlags & Rec::ParaFlags::BreakBefore) out.add(Property::PageBreakBefore, "always");
    constexpr struct {
        std::uint16_t bit;
        std::string_view lines;
    } widowControl[] = {{Rec::ParaFlags::WidowOrphan2, "2"},
                        {Rec::ParaFlags::WidowOrphan3, "3"},
                        {Rec::ParaFlags::WidowOrphanMore, "4"}};
    for (const auto& control : widowControl) {
        if ((paraFlags & control.bit) == 0) continue;
        out.add(Property::Widows, control.lines);
        out.add(Property::Orphans, control.lines);
    }
}

// margin: top right bottom left, every side written, zero as "0pt".
void addMargin(const StyleRecordFields& record, Declarations& out) {
    const std::int16_t sides[] = {record.spaceBefore, record.rightIndent, record.spaceAfter, record.leftIndent};
    ValueText margin;
    for (std::size_t side = 0; side < std::size(sides); ++side) {
        if (side != 0) margin.append(" ");
        margin.appendPoints(sides[side]).append("pt");
    }
    out.add(Property::Margin, margin);
}

// Bit 15: an exact height in twips (0 included); otherwise a percentage,
// where 0 and 100 both mean single spacing and say nothing.
void addLineHeight(std::uint16_t lineSpacing, Declarations& out) {
    const auto value = static_cast<std::int32_t>(lineSpacing & 0x7FFF);
    ValueText height;
    if (lineSpacing & Rec::kLineSpacingExact) {
        height.appendPoints(value).append("pt");
    } else if (value != 0 && value != 100) {
        height.appendInteger(value).append("%");
    } else {
        return;
    }
    out.add(Property::LineHeight, height);
}

// The value of a four-sided shorthand from the border's side bits: `given`
// for a side with a line, "0" for one without, each followed by `unit`.
//   all four sides            one value
//   top and bottom only       given 0
//   left and right only       0 given
//   left and right alike      top, left-and-right, bottom
//   left and right differ     top, right, bottom, left
ValueText sidesValue(std::uint16_t sides, std::string_view given, std::string_view unit) {
    namespace Border = Rec::BorderFlags;
    const bool left = sides & Border::Left, right = sides & Border::Right;
    const bool top = sides & Border::Top, bottom = sides & Border::Bottom;
    ValueText text;
    auto side = [&](bool set) -> ValueText& {
        if (!text.empty()) text.append(" ");
        return text.append(set ? given : "0").append(unit);
    };
    if (sides == Border::Sides) {
        side(true);
    } else if (sides == (Border::Top | Border::Bottom)) {
        side(true);
        side(false);
    } else if (sides == (Border::Left | Border::Right)) {
        side(false);
        side(true);
    } else if (left == right) {
        side(top);
        side(left);
        side(bottom);
    } else {
        side(top);
        side(right);
        side(bottom);
        side(left);
    }
    return text;
}

void addBorders(const StyleRecordFields& record, std::uint16_t borderFlags, Declarations& out) {
    const std::uint16_t sides = borderFlags & Rec::BorderFlags::Sides;
    ValueText color;
    if (borderFlags & Rec::BorderFlags::ColorsValid) {
        color.appendHexColor(record.borderColor);
    } else {
        color.append("black");
    }
    out.add(Property::BorderColor, color);
    out.add(Property::BorderStyle, (borderFlags & Rec::BorderFlags::Double) ? "double" : "solid");

    // Twips to pixels at 96 per inch, halves away from zero.
    const double pixels = record.borderWidth * 96.0 / 1440.0;
    ValueText width;
    width.appendInteger(roundHalfAway(pixels));
    out.add(Property::BorderWidth, sidesValue(sides, width.view(), "px"));
    ValueText space;
    space.appendPoints(record.borderSpace);
    out.add(Property::Padding, sidesValue(sides, space.view(), "pt"));
}

std::string_view listStyleType(const StyleRecordFields& record, std::uint16_t listType) {
    switch (listType) {
        case Rec::ListDecimal: return "decimal";
        case Rec::ListLowerAlpha: return "lower-alpha";
        case Rec::ListUpperAlpha: return "upper-alpha";
        case Rec::ListUpperRoman: return "upper-roman";
        case Rec::ListLowerRoman: return "lower-roman";
        default: break;
    }
    // Every other type, known or not, is a bulleted list.
    switch (record.bulletChar) {
        case Rec::kBulletSquare: return "square";
        case Rec::kBulletCircle: return "circle";
        default: return "disc";
    }
}

void addParagraphDeclarations(const StyleRecordFields& record, bool bodyStyle, Declarations& out) {
    const std::uint16_t paraFlags = record.paraFlags;
    const std::uint16_t listType = record.listType;
    const std::uint16_t borderFlags = record.borderFlags;
    const std::int16_t firstIndent = record.firstIndent;

    out.add(Property::TextAlign, alignmentText(paraFlags));
    addBreaks(paraFlags, out);
    if (!bodyStyle) addMargin(record, out);
    if (!bodyStyle && listType == Rec::ListNone) {
        ValueText indent;
        indent.appendPoints(firstIndent).append("pt");
        out.add(Property::TextIndent, indent);
    }
    addLineHeight(record.lineSpacing, out);
    if (borderFlags & Rec::BorderFlags::Sides) addBorders(record, borderFlags, out);
    const std::uint32_t paraBackColor = record.paraBackColor;
    if (!bodyStyle && (borderFlags & Rec::BorderFlags::ColorsValid) && paraBackColor != Rec::kNoBackColor) {
        out.add(Property::BackgroundColor, ValueText().appendHexColor(paraBackColor));
    }
    if (listType != Rec::ListNone) {
        out.add(Property::ListStyleType, listStyleType(record, listType));
        out.add(Property::ListStylePosition, firstIndent >= 0 ? "inside" : "outside");
    }
}

// A paragraph style considers every character attribute; a character style
// only those whose charMask bit is set.
void addCharacterDeclarations(const StyleRecordFields& record, std::uint16_t kind, Declarations& out) {
    namespace Mask = Rec::CharMask;
    const bool paragraph = kind == Rec::KindParagraph;
    const std::uint32_t charMask = record.charMask;
    auto considered = [&](std::uint32_t bit) { return paragraph || (charMask & bit) != 0; };

    if (considered(Mask::Face)) {
        // The writer puts the quotes around it. The face name ends at its
        // first zero byte or after all 32 bytes.
        if (!record.faceName.empty()) out.add(Property::FontFamily, record.faceName);
    }
    if (considered(Mask::Size)) {
        if (const std::int16_t size = record.fontSize; size != 0) {
            out.add(Property::FontSize, ValueText().appendPoints(-std::int32_t{size}).append("pt"));
        }
    }
    if (considered(Mask::Weight)) {
        if (const std::uint16_t weight = record.fontWeight; weight != 0) {
            out.add(Property::FontWeight, weight == 700 ? "bold" : "normal");
        }
    }
    if (considered(Mask::Italic)) {
        out.add(Property::FontStyle, record.italic != 0 ? "italic" : "normal");
    }
    ValueText decoration;
    if (considered(Mask::Underline) && record.underline != 0) decoration.append("underline ");
    if (considered(Mask::StrikeOut) && record.strikeOut != 0) decoration.append("line-through");
    if (decoration.empty() && kind == Rec::KindCharacter && (charMask & (Mask::Underline | Mask::StrikeOut))) {
        decoration.append("none");
    }
    if (!decoration.empty()) out.add(Property::TextDecoration, decoration);
    if (considered(Mask::TextColor)) {
        if (const std::uint32_t color = record.textColor; color != Rec::kNoTextColor) {
            out.add(Property::Color, ValueText().appendHexColor(color));
        }
    }
    if (considered(Mask::BackColor)) {
        const std::uint32_t color = record.backColor;
        if (color != Rec::kNoBackColor && color != Rec::kNoBackColorAlt) {
            out.add(Property::BackgroundColor, ValueText().appendHexColor(color));
        }
    }
}

}  // namespace

void convertStyle(ConstBytes record, ConstBytes recordOnward, Stylesheet& styleSheet) {
    const CssFactory& factory = CssFactory::current();
    auto selectors = factory.createSelectorList();
    selectors->push_back(factory.createSimpleSelector(styleSelectorText(recordOnward)));
    const bool bodyStyle = isBodyStyle(recordOnward);

    auto declarations = factory.createDeclarationList();
    // A style makes at most this many declarations: the list grows once.
    declarations->reserve(kMostDeclarations);
    Declarations out(*declarations);
    const StyleRecordFields fields = readStyleRecordFields(record);
    if (fields.kind == Rec::KindParagraph) addParagraphDeclarations(fields, bodyStyle, out);
    addCharacterDeclarations(fields, fields.kind, out);

    if (declarations->empty()) return;
    styleSheet.addRule(factory.createRule(std::move(selectors), std::move(declarations)));
}

}  // namespace cssfilter
