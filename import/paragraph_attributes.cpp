/*
 * Fills the paragraph part of a style record from its CSS properties. writeParagraph runs the
 * writers one after the other; they read their properties through the record builder and either
 * set a fixed field together with its mask bit or append an attribute record, so the order of
 * calls is also the order of those records. Margins are worked out by walking the declarations in
 * order instead of reading a merged value. Alignment and the keep and break bits share paraFlags,
 * so each of their two writers must carry over the bits of the other.
 */
#include "import/paragraph_attributes.h"

#include <algorithm>
#include <array>
#include <optional>

#include "import/border_attributes.h"
#include "import/length_values.h"
#include "import/placement_attributes.h"
#include "base/ascii.h"
#include "base/property_ids.h"
#include "base/value_ids.h"
#include "reader/value_tokens.h"
#include "values/number_text.h"

namespace cssfilter {
namespace {

namespace Flags = StyleRecord::ParaFlags;
namespace Mask = StyleRecord::ParaMask;

void writeAlignment(RecordBuilder& record) {
    std::uint16_t bits = 0;
    switch (record.propertyKeyword(Property::TextAlign)) {
        case Value::Left: bits = Flags::AlignLeft; break;
        case Value::Right: bits = Flags::AlignRight; break;
        case Value::Center: bits = Flags::AlignCenter; break;
        case Value::Justify: bits = Flags::AlignJustify; break;
        default: return;
    }
    std::uint16_t& flags = record.fields().paraFlags;
    // Replaces the old alignment but keeps the bits that writeKeepAndBreakFlags sets in the same
    // field.
    flags = static_cast<std::uint16_t>((flags & Flags::KeepBreakBits) | bits);
    record.addParaMask(Mask::Alignment);
}

// widows and orphans default to 2 lines each.
std::int32_t linesOf(const RecordBuilder& record, std::int16_t property) {
    const std::string_view text = record.propertyText(property);
    return text.empty() ? 2 : readLeadingInt(text);
}

void writeKeepAndBreakFlags(RecordBuilder& record) {
    std::uint16_t b = 0;
    if (record.propertyKeyword(Property::PageBreakInside) == Value::Avoid) b |= Flags::KeepTogether;
    if (record.propertyKeyword(Property::PageBreakAfter) == Value::Avoid) b |= Flags::KeepWithNext;
    if (record.propertyKeyword(Property::PageBreakBefore) == Value::Always) b |= Flags::BreakBefore;

    // One setting covers both properties, so the larger count wins: orphans 3 with no widows
    // compares 3 with the default 2 and gives the 3-line flag. Counts below 2 set no flag.
    const std::int32_t lines = std::max(linesOf(record, Property::Orphans), linesOf(record, Property::Widows));
    if (lines == 2) {
        b |= Flags::WidowOrphan2;
    } else if (lines == 3) {
        b |= Flags::WidowOrphan3;
    } else if (lines > 3) {
        b |= Flags::WidowOrphanMore;
    }
    // With nothing to set, the earlier flags stay and are not marked, as for widows and orphans
    // both 1 and no keep or break keyword.
    if (b == 0) return;

    std::uint16_t& flags = record.fields().paraFlags;
    flags = static_cast<std::uint16_t>((flags & Flags::AlignmentBits) | (b & Flags::KeepBreakBits));
    record.addParaMask(Mask::KeepBreakFlags);
}

// Relative heights are stored as a percentage and absolute ones as exact twips: normal gives 100,
// 1.5em gives 150, 120% gives 120. A value with no usable unit, such as a bare number, leaves the
// field unmarked.
void writeLineHeight(RecordBuilder& record) {
    const std::string_view text = record.propertyText(Property::LineHeight);
    if (text.empty()) return;

    std::int64_t spacing = 0;
    if (equalsIgnoringCase(text, "normal")) {
        spacing = 100;
    } else {
        const LengthValue length = parseLength(text);
        if (length.unit == LengthUnit::Em) {
            spacing = truncateToInt32(length.number * 100);
        } else if (length.unit == LengthUnit::Percent) {
            spacing = truncateToInt32(length.number);
        } else if (isAbsolute(length.unit)) {
            // The twips are cut to 15 bits before being joined with the exact-spacing marker; 12pt
            // contributes 240.
            spacing = StyleRecord::kLineSpacingExact | (toTwips(length) & 0x7FFF);
        } else {
            return;
        }
    }
    record.fields().lineSpacing = low16(spacing);
    record.addParaMask(Mask::LineSpacing);
}

void writeTextIndent(RecordBuilder& record) {
    const std::string_view text = record.propertyText(Property::TextIndent);
    if (text.empty()) return;
    const LengthValue length = parseLength(text);
    if (isAbsolute(length.unit)) {
        // The field is signed, so a hanging indent keeps its sign: -18pt becomes -360.
        record.fields().firstIndent = static_cast<std::int16_t>(low16(toTwips(length)));
        record.addParaMask(Mask::FirstIndent);
    } else if (length.unit == LengthUnit::Em) {
        // The fixed field holds twips, so em and percent go into an attribute record instead;
        // 1.5em is stored as 150.
        record.appendIntAttribute(AttributeRecord::RelativeTextIndent, AttributeRecord::UnitEmHundredths,
                                  truncateToInt32(length.number * 100));
    } else if (length.unit == LengthUnit::Percent) {
        record.appendIntAttribute(AttributeRecord::RelativeTextIndent, AttributeRecord::UnitPercent,
                                  truncateToInt32(length.number));
    }
}

void writeParagraphBorder(RecordBuilder& record) {
    const BorderReading borders = readBorders(record);
    if (!borders.anySidePresent()) return;

    StyleRecordFields& fields = record.fields();
    fields.borderWidth = low16(borders.lineWidth);
    record.addParaMask(Mask::BorderWidth);
    if (borders.lineWidth != 0) {
        fields.borderFlags = borders.lineFlags;
        record.addParaMask(Mask::BorderFlags);
    }
    if (borders.colorsGiven != 0) {
        // One colour for the whole paragraph border: the first side colour
        // that is not black, in the order left, top, right, bottom.
        std::uint32_t color = 0;
        for (std::uint32_t sideColor : borders.sideColors) {
            if (sideColor != 0) {
                color = sideColor;
                break;
            }
        }
        // Stays 0, black, when no side has another colour, and is marked all the same.
        fields.borderColor = color;
        record.addParaMask(Mask::BorderColor);
    }
}

void writeWhiteSpace(RecordBuilder& record) {
    std::uint32_t code = 0;
    switch (record.propertyKeyword(Property::WhiteSpace)) {
        case Value::Normal: code = AttributeRecord::WhiteSpaceNormal; break;
        case Value::Pre: code = AttributeRecord::WhiteSpacePre; break;
        case Value::Nowrap: code = AttributeRecord::WhiteSpaceNoWrap; break;
        default: return;
    }
    record.appendCodeAttribute(AttributeRecord::WhiteSpace, code);
}

}  // namespace

void writeParagraph(RecordBuilder& record) {
    writeAlignment(record);
    writeKeepAndBreakFlags(record);
    writeLineHeight(record);
    // A record with a frame skips these, so hasFrame must be settled before this call.
    if (!record.hasFrame()) {
        writeTextIndent(record);
        writeParagraphBorder(record);
        writeMargins(record);
        writeWidth(record);
        writeHeight(record);
        writePosition(record);
        writeOffsets(record);
    }
    writeFloat(record);
    writeWhiteSpace(record);
}

// Later declarations override earlier ones side by side: margin: 10pt followed by margin-left:
// 20pt gives 400 twips on the left and 200 elsewhere, while the reverse order gives 200
// everywhere. A later value that cannot be used still replaces an earlier one, so margin-left:
// auto after 10pt leaves the left side unwritten.
void writeMargins(RecordBuilder& record) {
    enum Side : std::size_t { Left, Top, Right, Bottom };
    std::array<std::optional<LengthValue>, 4> margins;
    for (const Declaration* declaration : record.collectDeclarations()) {
        switch (declaration->property) {
            case Property::Margin: margins.fill(parseLength(declaration->value)); break;
            case Property::MarginLeft: margins[Left] = parseLength(declaration->value); break;
            case Property::MarginTop: margins[Top] = parseLength(declaration->value); break;
            case Property::MarginRight: margins[Right] = parseLength(declaration->value); break;
            case Property::MarginBottom: margins[Bottom] = parseLength(declaration->value); break;
            default: break;
        }
    }

    struct SideTarget {
        std::uint32_t attrType;
        std::int16_t StyleRecordFields::*field;
        std::uint32_t maskBit;
    };
    // Indexed by Side, so the rows must keep the order left, top, right, bottom, which is also the
    // order of the records.
    constexpr std::array<SideTarget, 4> kTargets = {{
        {AttributeRecord::MarginLeft, &StyleRecordFields::leftIndent, Mask::LeftIndent},
        {AttributeRecord::MarginTop, &StyleRecordFields::spaceBefore, Mask::SpaceBefore},
        {AttributeRecord::MarginRight, &StyleRecordFields::rightIndent, Mask::RightIndent},
        {AttributeRecord::MarginBottom, &StyleRecordFields::spaceAfter, Mask::SpaceAfter},
    }};
    for (std::size_t side = Left; side <= Bottom; ++side) {
        if (!margins[side] || !isAbsolute(margins[side]->unit)) continue;
        const std::int32_t twips = toTwips(*margins[side]);
        record.appendIntAttribute(kTargets[side].attrType, AttributeRecord::UnitTwips, twips);
        record.fields().*kTargets[side].field = static_cast<std::int16_t>(low16(twips));
        record.addParaMask(kTargets[side].maskBit);
    }
}

}  // namespace cssfilter
