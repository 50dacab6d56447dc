/*
 * Translates a style's font, decoration and colour properties into the character fields of its
 * record. writeCharacter runs one writer per group; each fetches its own property text or keyword
 * from the RecordBuilder, stores the result and sets the matching charMask bit. A missing or
 * unrecognised value leaves both field and bit as they were. Relative font sizes and background
 * opacity have no field here and are appended as attributes instead.
 */
#include "import/character_attributes.h"

#include <algorithm>
#include <string>

#include "import/length_values.h"
#include "import/placement_attributes.h"
#include "import/wide_text.h"
#include "reader/keywords.h"
#include "base/property_ids.h"
#include "base/value_ids.h"
#include "reader/value_tokens.h"
#include "values/colors.h"
#include "values/font_family_map.h"
#include "values/number_text.h"

namespace cssfilter {
namespace {

using namespace StyleRecord;

// Both face fields hold at most 32 characters and are not terminated when
// full.
void setFace(RecordBuilder& record, const std::string& face) {
    StyleRecordFields& fields = record.fields();
    fields.faceName.assign(face, 0, std::min(face.size(), kFaceNameBytes));
    // Converted from the whole face, not from the shortened faceName, because the two limits count
    // different things: bytes there, 16-bit units here.
    const WideUnits units = toWide(face);
    const std::size_t count = std::min(units.size(), kFaceNameUnits);
    fields.faceNameW.resize(count);
    for (std::size_t i = 0; i < count; ++i) fields.faceNameW[i] = static_cast<char16_t>(units[i]);
    record.addCharMask(CharMask::Face);
}

void writeFace(RecordBuilder& record) {
    const std::string_view families = record.propertyText(Property::FontFamily);
    if (families.empty()) return;
    // Only the first family is used: "Arial, Helvetica" passes "Arial" to mapFontFamily. The empty
    // check below must stay ahead of front(), which needs at least one piece.
    const auto pieces = splitOnAny(families, ",");
    if (pieces.empty()) return;
    setFace(record, mapFontFamily(pieces.front()));
}

void setFontSize(RecordBuilder& record, std::int64_t size) {
    // A size of 0 counts as no size, so neither the field nor its mask bit is touched.
    if (size == 0) return;
    record.fields().fontSize = static_cast<std::int16_t>(low16(size));
    record.addCharMask(CharMask::Size);
}

// Sizes are stored as negative twips. The negation is done in 64 bits, so a
// saturated -2^31 twips turns into 2^31, of which the field keeps the low
// 16 bits.
void writeSize(RecordBuilder& record) {
    const std::string_view text = record.propertyText(Property::FontSize);
    if (text.empty()) return;
    const LengthValue length = parseLength(text);
    if (isAbsolute(length.unit)) {
        // 12pt is 240 twips and is stored as -240.
        setFontSize(record, negateWide(toTwips(length)));
    } else if (length.unit == LengthUnit::SizeKeyword) {
        // The keyword's size is passed on as it is, without the negation that an absolute length
        // gets.
        setFontSize(record, keywordFontSize(fontSizeStep(length.keyword)));
    } else if (length.unit == LengthUnit::Em && length.number != 0) {
        // A relative size leaves fontSize and its mask bit alone. Scaling before the truncation
        // keeps two decimals: 1.5em is appended as 150.
        record.appendIntAttribute(AttributeRecord::RelativeFontSize, AttributeRecord::UnitEmHundredths,
                                  truncateToInt32(length.number * 100));
    } else if (length.unit == LengthUnit::Percent && length.number != 0) {
        // Percentages are not scaled, so a fraction is lost: 112.5% is appended as 112.
        record.appendIntAttribute(AttributeRecord::RelativeFontSize, AttributeRecord::UnitPercent,
                                  truncateToInt32(length.number));
    }
}

void writeWeight(RecordBuilder& record) {
    std::uint16_t weight = 0;
    // Weights collapse to two values, with the split between 500 and 600. The relative words are
    // resolved without an inherited weight: lighter becomes 400 and bolder 700.
    switch (record.propertyKeyword(Property::FontWeight)) {
        case Value::Normal:
        case Value::Lighter:
        case Value::Light:
        case Value::W100:
        case Value::W200:
        case Value::W300:
        case Value::W400:
        case Value::W500: weight = 400; break;
        case Value::Bold:
        case Value::Bolder:
        case Value::W600:
        case Value::W700:
        case Value::W800:
        case Value::W900: weight = 700; break;
        default: return;
    }
    record.fields().fontWeight = weight;
    record.addCharMask(CharMask::Weight);
}

void writeStyle(RecordBuilder& record) {
    switch (record.propertyKeyword(Property::FontStyle)) {
        case Value::Italic: record.fields().italic = 1; break;
        // Normal writes 0 and still reaches the mask bit, so an explicit "not italic" differs from
        // a style that says nothing.
        case Value::Normal: record.fields().italic = 0; break;
        default: return;
    }
    record.addCharMask(CharMask::Italic);
}

// Words are taken in order, so a later word can undo an earlier one.
void writeDecoration(RecordBuilder& record) {
    StyleRecordFields& fields = record.fields();
    // For "underline none line-through" the fields end as underline 0 and strikeOut 1, with both
    // mask bits set, since bits are only added. Unknown words are skipped without stopping the
    // loop.
    for (std::string_view word : splitOnAny(record.propertyText(Property::TextDecoration), " ")) {
        switch (valueId(word)) {
            case Value::None:
                fields.underline = 0;
                fields.strikeOut = 0;
                record.addCharMask(CharMask::Underline | CharMask::StrikeOut);
                break;
            case Value::LineThrough:
                fields.strikeOut = 1;
                record.addCharMask(CharMask::StrikeOut);
                break;
            case Value::Underline:
                fields.underline = 1;
                record.addCharMask(CharMask::Underline);
                break;
            default: break;
        }
    }
}

void writeColors(RecordBuilder& record) {
    const std::string_view color = record.propertyText(Property::Color);
    if (!color.empty()) {
        // A colour that fails to parse must not return from the function, because the background
        // below is handled independently.
        if (const std::optional<ParsedColor> value = parseColor(color)) {
            record.fields().textColor = value->colorRef;
            record.addCharMask(CharMask::TextColor);
        }
    }

    const std::string_view background = record.propertyText(Property::BackgroundColor);
    if (background.empty()) return;
    const std::optional<ParsedColor> value = parseColor(background);
    if (!value) return;
    record.fields().backColor = value->colorRef;
    record.addCharMask(CharMask::BackColor);
    // backColor is written with or without an alpha; the attribute is added only when the colour
    // text carried one.
    if (!value->alphaText.empty()) {
        record.appendByteAttribute(AttributeRecord::BackgroundOpacity, opacityByte(value->alphaText));
    }
}

}  // namespace

void writeCharacter(RecordBuilder& record) {
    // The writers do not read each other's results, but their order fixes that of the appended
    // attributes: RelativeFontSize comes before BackgroundOpacity.
    writeFace(record);
    writeSize(record);
    writeWeight(record);
    writeStyle(record);
    writeDecoration(record);
    writeColors(record);
}

}  // namespace cssfilter
