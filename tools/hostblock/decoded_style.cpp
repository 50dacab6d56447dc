// One style record as a person reads it: its fixed part, field by field as
// the masks mark them, its name, then its attribute records and the frame
// that follows the head of a display record of 100 bytes.
#include <array>
#include <functional>
#include <string_view>
#include <variant>

#include "hostdata/style_record.h"
#include "records/field_values.h"
#include "records/utf16_text.h"
#include "tools/hostblock/attribute_names.h"
#include "tools/hostblock/decoded_parts.h"
#include "tools/hostblock/record_units.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::hostblock {
namespace {

namespace Rec = StyleRecord;
namespace PM = Rec::ParaMask;
namespace A = AttributeRecord;
namespace F = FrameRecord;
namespace FM = FrameRecord::FrameMask;

std::string plain(std::int64_t v) { return std::to_string(v); }
std::string twips(std::int64_t v) { return pointsText(v); }
std::string color(std::int64_t v) { return colorText(static_cast<std::uint32_t>(v)); }

// One stored field answers to two mask bits, and each part appears only if its own bit is set.
// With both set, the alignment comes first and the keep and break text follows after a semicolon;
// with neither, the result is empty.
std::string paraFlagsText(std::int64_t v, std::uint32_t paraMask) {
    const auto flags = static_cast<std::uint16_t>(v);
    std::string out;
    if (paraMask & PM::Alignment) out = alignmentText(flags);
    if (paraMask & PM::KeepBreakFlags) {
        if (!out.empty()) out += "; ";
        out += keepBreakText(flags);
    }
    return out;
}

// How a field of the layout reads for a person. paraFlags depends on which
// of its two mask bits are set.
using FieldText = std::function<std::string(std::int64_t value, std::uint32_t paraMask)>;

// The name is a view, not a copy, so it must refer to text that lives as long as the table, as the
// string literals below do.
struct NamedText {
    std::string_view field;
    FieldText text;
};

// Adapts a function of the value alone to the FieldText signature by dropping paraMask. The
// function is captured by copy, so the result does not depend on the argument's lifetime.
template <typename Text>
FieldText valueOnly(Text text) {
    return [text](std::int64_t v, std::uint32_t) { return text(v); };
}

const std::vector<NamedText>& fieldTexts() {
    // Built on the first call and kept for the rest of the run, so pointers into it stay valid.
    // The names must match those in kStyleRecordLayout exactly: a marked integer field with no
    // entry here is left out of the output without any remark. Values arrive widened to 64 bits,
    // and the casts bring them back to the width each text function is given.
    static const std::vector<NamedText> texts = {
        {"fontSize", valueOnly([](std::int64_t v) { return fontSizeText(static_cast<std::int16_t>(v)); })},
        {"fontWeight", valueOnly([](std::int64_t v) { return fontWeightText(static_cast<std::uint16_t>(v)); })},
        {"italic", valueOnly([](std::int64_t v) { return yesNoText(static_cast<std::uint8_t>(v)); })},
        {"underline", valueOnly([](std::int64_t v) { return yesNoText(static_cast<std::uint8_t>(v)); })},
        {"strikeOut", valueOnly([](std::int64_t v) { return yesNoText(static_cast<std::uint8_t>(v)); })},
        {"textColor", valueOnly(color)},
        {"backColor", valueOnly(color)},
        {"paraFlags", paraFlagsText},
        {"leftIndent", valueOnly(twips)},
        {"rightIndent", valueOnly(twips)},
        {"firstIndent", valueOnly(twips)},
        {"spaceBefore", valueOnly(twips)},
        {"spaceAfter", valueOnly(twips)},
        {"lineSpacing", valueOnly([](std::int64_t v) { return lineSpacingText(static_cast<std::uint16_t>(v)); })},
        {"borderFlags", valueOnly([](std::int64_t v) { return borderFlagsText(static_cast<std::uint16_t>(v)); })},
        {"borderWidth", valueOnly(twips)},
        {"borderSpace", valueOnly(twips)},
        {"listType", valueOnly([](std::int64_t v) { return listTypeText(static_cast<std::uint16_t>(v)); })},
        {"listStart", valueOnly(plain)},
        {"listField216", valueOnly(plain)},
        {"listField217", valueOnly(plain)},
        {"listField219", valueOnly(plain)},
        {"listField221", valueOnly(plain)},
        {"listField223", valueOnly(plain)},
        {"listField226", valueOnly([](std::int64_t v) {
             // Shown in decimal and then again through hex16 in parentheses.
             return std::to_string(v) + " (" + hex16(static_cast<std::uint16_t>(v)) + ")";
         })},
        {"bulletChar", valueOnly([](std::int64_t v) { return bulletCharText(static_cast<std::uint16_t>(v)); })},
        {"borderColor", valueOnly(color)},
        {"paraBackColor", valueOnly(color)},
    };
    return texts;
}

// Null is an expected answer, not a failure: addMaskedFields takes it to mean that the field is
// not to be shown there.
const FieldText* textOf(std::string_view field) {
    for (const NamedText& named : fieldTexts()) {
        if (named.field == field) return &named.text;
    }
    return nullptr;
}

void addFaceName(const StyleRecordFields& fields, std::size_t base, const FieldLayout& field,
                 std::vector<DecodedField>& out) {
    // The type of the layout's member pointer tells the two face names apart: a std::string member
    // is the ANSI one, anything else is taken as the UTF-16 one. Both end up as UTF-8, so the raw
    // values can be compared.
    const std::string text = std::holds_alternative<std::string StyleRecordFields::*>(field.member)
                                 ? ansiToUtf8(fields.faceName)
                                 : records::utf16ToUtf8(fields.faceNameW);
    out.push_back({std::string(field.name), base + field.offset, text, quoted(text)});
}

// The fields that are always meaningful and those whose mask bit is set, in
// layout order, after the head fields (shown first, by addHeadFields).
void addMaskedFields(const StyleRecordFields& fields, std::size_t base, DecodedStyle& style) {
    for (const FieldLayout& field : kStyleRecordLayout) {
        if (!isMarked(field, style.charMask, style.paraMask)) continue;
        const std::optional<std::int64_t> value = records::integerFieldValue(fields, field);
        // No integer value means a face name here. A new field of some other type in the layout
        // would land in addFaceName and show faceNameW or faceName instead of its own content, so
        // it needs a branch of its own.
        if (!value) {
            addFaceName(fields, base, field, style.fields);
            continue;
        }
        const FieldText* text = textOf(field.name);
        if (text == nullptr) continue;  // a head field
        // The mask is handed to every text function, though only the one for paraFlags uses it.
        style.fields.push_back(
            integerField(std::string(field.name), base + field.offset, *value, (*text)(*value, style.paraMask)));
    }
}

// Takes the masks, the name and the other values from the style, which must be filled in
// beforehand. nameBytes is passed separately because DecodedStyle has no member for it.
void addHeadFields(DecodedStyle& style, std::size_t base, std::uint16_t nameBytes) {
    style.fields.push_back(integerField("recordSize", base + fieldLayout("recordSize").offset, style.recordSize,
                                        std::to_string(style.recordSize)));
    style.fields.push_back(integerField("kind", base + fieldLayout("kind").offset, style.kind,
                                        std::to_string(style.kind) + " (" + kindText(style.kind) + ")"));
    // Only the bare number for now, as the other styles are not known here. nameParents later
    // finds this field by its name string and rewrites the readable text, so the two spellings
    // must stay the same.
    style.fields.push_back(integerField("parentIndex", base + fieldLayout("parentIndex").offset, style.parentIndex,
                                        std::to_string(style.parentIndex)));
    style.fields.push_back(
        integerField("nameBytes", base + fieldLayout("nameBytes").offset, nameBytes, std::to_string(nameBytes)));
    // The remark about the missing terminator goes into the readable text only; the raw value
    // remains the name as decoded.
    std::string nameText = quoted(style.name);
    if (!style.nameTerminated) nameText += " (no terminating zero unit)";
    style.fields.push_back({"name", base + Rec::kName, style.name, nameText});
    style.fields.push_back(integerField("charMask", base + fieldLayout("charMask").offset, style.charMask,
                                        maskText(style.charMask, charMaskText(style.charMask))));
    style.fields.push_back(integerField("paraMask", base + fieldLayout("paraMask").offset, style.paraMask,
                                        maskText(style.paraMask, paraMaskText(style.paraMask))));
}

// ---- attribute records and frames

constexpr const char* kSideNames[4] = {"left", "top", "right", "bottom"};

// "left 1pt, top 1pt" for the sides whose bit (bits[0] for left...) is set.
template <typename Text>
std::string sidesText(const std::vector<std::int64_t>& values, const std::uint32_t (&bits)[4], std::uint32_t mask,
                      Text text) {
    // The values, the bits and kSideNames are matched by position, so all three must run left,
    // top, right, bottom, with four values present. With the left and right bits set and widths of
    // 20, 0, 40 and 0 twips, the result is "left 1pt, right 2pt".
    std::string out;
    for (std::size_t side = 0; side < 4; ++side) {
        if ((mask & bits[side]) == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::string(kSideNames[side]) + " " + text(values[side]);
    }
    return out;
}

// Widens each side to 64 bits, since a RawValue can hold a list of that integer type only.
template <typename Value>
std::vector<std::int64_t> fourValues(const std::array<Value, 4>& sides) {
    return std::vector<std::int64_t>(sides.begin(), sides.end());
}

// The offset is that of the frame itself, not of the attribute record around it; each field's
// place is counted from there.
DecodedFrame decodedFrame(const FrameFields& frame, std::size_t offset) {
    DecodedFrame out{offset, frame.frameMask, {}};
    const std::uint32_t mask = out.frameMask;
    out.fields.push_back(
        integerField("frameMask", offset + F::kFrameMask, mask, maskText(mask, frameMaskText(mask))));

    // Each of these arrays must keep the order of kSideNames, or a value would be shown under the
    // wrong side.
    static constexpr std::uint32_t borderBits[4] = {FM::BorderLeft, FM::BorderTop, FM::BorderRight, FM::BorderBottom};
    static constexpr std::uint32_t paddingBits[4] = {FM::PaddingLeft, FM::PaddingTop, FM::PaddingRight,
                                                     FM::PaddingBottom};
    static constexpr std::uint32_t colorBits[4] = {FM::ColorLeft, FM::ColorTop, FM::ColorRight, FM::ColorBottom};
    auto points = [](std::int64_t v) { return pointsText(v); };
    auto colour = [](std::int64_t v) { return colorText(static_cast<std::uint32_t>(v)); };

    auto addSides = [&](const char* name, std::size_t at, const auto& sides, const std::uint32_t(&bits)[4], auto text) {
        // A group with none of its four bits set is left out entirely. If at least one is set, the
        // raw list still holds all four sides, marked or not, while the readable text names only
        // the marked ones.
        if ((mask & (bits[0] | bits[1] | bits[2] | bits[3])) == 0) return;
        auto values = fourValues(sides);
        // Must be made before the values are moved into the field on the next line; afterwards the
        // list could no longer be relied on.
        std::string readable = sidesText(values, bits, mask, text);
        out.fields.push_back({name, offset + at, std::move(values), std::move(readable)});
    };
    addSides("borderWidths", F::kBorderWidths, frame.borderWidths, borderBits, points);
    addSides("padding", F::kPadding, frame.padding, paddingBits, points);
    // A single bit governs this field and verticalAlign, so neither needs the per-side handling.
    if (mask & FM::BackColor) {
        const std::uint32_t back = frame.frameBackColor;
        out.fields.push_back(integerField("frameBackColor", offset + F::kFrameBackColor, back, colorText(back)));
    }
    if (mask & FM::VerticalAlign) {
        const std::uint8_t align = frame.verticalAlign;
        out.fields.push_back(integerField("verticalAlign", offset + F::kVerticalAlign, align, verticalAlignText(align)));
    }
    addSides("borderColors", F::kBorderColors, frame.borderColors, colorBits, colour);
    return out;
}

DecodedAttribute decodedAttribute(const records::AttributeEntry& entry) {
    const AttributeFields& fields = entry.fields;
    DecodedAttribute attr{};
    attr.offset = entry.offset;
    attr.attrSize = fields.attrSize;
    attr.attrType = fields.attrType;
    attr.attrCode = fields.attrCode;
    attr.valueType = fields.valueType;
    attr.typeName = attrTypeName(attr.attrType);
    attr.codeName = attrCodeName(attr.attrType, attr.attrCode);
    // attrValue stays empty when the record has no value, which keeps a stored value of 0 distinct
    // from none at all.
    if (entry.hasValue) attr.attrValue = fields.attrValue;
    // A value is shown in the unit its type and code call for. Without one the code's name stands
    // in, which may be empty.
    attr.readable = attr.attrValue ? attrValueText(attr.attrType, attr.attrCode, *attr.attrValue) : attr.codeName;
    // The remark is added behind a code name if there is one, as in "table-cell, unknown
    // valueType" and the number, and stands alone otherwise. A record that declares no value gets
    // no remark.
    if (attr.valueType != A::ValueNone && !attr.attrValue) {
        // Not a type of value the records use; its bytes count as extra.
        attr.readable += (attr.readable.empty() ? "" : ", ") + std::string("unknown valueType ") +
                         std::to_string(attr.valueType);
    }
    // The frame begins right after the attribute's head, so the head's size is added to give
    // offsets counted from the start of the data, like all the others.
    if (entry.frame) attr.frame = decodedFrame(*entry.frame, entry.offset + A::kHeadBytes);
    attr.extraBytes = entry.unusedBytes;
    return attr;
}

}  // namespace

// Because value is already a 64-bit integer, raw takes the integer form of RawValue. The caller
// supplies the readable text, and nothing here checks that it fits the value.
DecodedField integerField(std::string name, std::size_t offset, std::int64_t value, std::string readable) {
    return DecodedField{std::move(name), offset, value, std::move(readable)};
}

DecodedStyle decodedStyle(const records::StyleEntry& entry, std::size_t number) {
    const StyleRecordFields& fields = entry.fields;
    DecodedStyle style{};
    style.index = number;
    style.offset = entry.offset;
    style.recordSize = fields.recordSize;
    style.kind = fields.kind;
    style.parentIndex = fields.parentIndex;
    style.charMask = fields.charMask;
    style.paraMask = fields.paraMask;
    // The name, its terminator flag and the masks have to be set before the two calls below, which
    // read them from the style and not from the entry. Left unset, the masks would be zero and
    // fields that depend on them would be missing.
    style.name = records::utf16ToUtf8(entry.name);
    style.nameTerminated = entry.nameTerminated;
    // Runs before addMaskedFields so that the head fields open the list, since both append to the
    // same vector.
    addHeadFields(style, entry.offset, fields.nameBytes);
    addMaskedFields(fields, entry.offset, style);
    // Attributes keep the order of the records and go into a list of their own, apart from the
    // fields of the fixed part.
    for (const records::AttributeEntry& attribute : entry.attributes) {
        style.attributes.push_back(decodedAttribute(attribute));
    }
    return style;
}

}  // namespace cssfilter::hostblock
