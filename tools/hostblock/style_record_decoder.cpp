// One style record: its fixed part, field by field as the masks mark them,
// its name, then its attribute records.
#include <functional>

#include "hostdata/style_record.h"
#include "tools/hostblock/record_units.h"
#include "tools/hostblock/record_walk.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::hostblock {
namespace {

namespace Rec = StyleRecord;
namespace CM = Rec::CharMask;
namespace PM = Rec::ParaMask;

enum class Width { U8, U16, I16, U32 };

struct FieldSpec {
    const char* name;
    std::size_t offset;
    Width width;
    std::uint32_t charBits;  // shown when any of these charMask bits is set
    std::uint32_t paraBits;  // or any of these paraMask bits; both 0: always
    std::function<std::string(std::int64_t)> text;
};

std::string plain(std::int64_t v) { return std::to_string(v); }
std::string twips(std::int64_t v) { return pointsText(v); }
std::string color(std::int64_t v) { return colorText(static_cast<std::uint32_t>(v)); }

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

// The fixed part's optional fields and the always-meaningful paraBackColor,
// in layout order. paraFlags is handled apart: its text depends on which of
// its two mask bits are set.
const std::vector<FieldSpec>& fieldSpecs() {
    static const std::vector<FieldSpec> specs = {
        {"fontSize", Rec::kFontSize, Width::I16, CM::Size, 0,
         [](std::int64_t v) { return fontSizeText(static_cast<std::int16_t>(v)); }},
        {"fontWeight", Rec::kFontWeight, Width::U16, CM::Weight, 0,
         [](std::int64_t v) { return fontWeightText(static_cast<std::uint16_t>(v)); }},
        {"italic", Rec::kItalic, Width::U8, CM::Italic, 0,
         [](std::int64_t v) { return yesNoText(static_cast<std::uint8_t>(v)); }},
        {"underline", Rec::kUnderline, Width::U8, CM::Underline, 0,
         [](std::int64_t v) { return yesNoText(static_cast<std::uint8_t>(v)); }},
        {"strikeOut", Rec::kStrikeOut, Width::U8, CM::StrikeOut, 0,
         [](std::int64_t v) { return yesNoText(static_cast<std::uint8_t>(v)); }},
        {"textColor", Rec::kTextColor, Width::U32, CM::TextColor, 0, color},
        {"backColor", Rec::kBackColor, Width::U32, CM::BackColor, 0, color},
        {"leftIndent", Rec::kLeftIndent, Width::I16, 0, PM::LeftIndent, twips},
        {"rightIndent", Rec::kRightIndent, Width::I16, 0, PM::RightIndent, twips},
        {"firstIndent", Rec::kFirstIndent, Width::I16, 0, PM::FirstIndent, twips},
        {"spaceBefore", Rec::kSpaceBefore, Width::I16, 0, PM::SpaceBefore, twips},
        {"spaceAfter", Rec::kSpaceAfter, Width::I16, 0, PM::SpaceAfter, twips},
        {"lineSpacing", Rec::kLineSpacing, Width::U16, 0, PM::LineSpacing,
         [](std::int64_t v) { return lineSpacingText(static_cast<std::uint16_t>(v)); }},
        {"borderFlags", Rec::kBorderFlags, Width::U16, 0, PM::BorderFlags,
         [](std::int64_t v) { return borderFlagsText(static_cast<std::uint16_t>(v)); }},
        {"borderWidth", Rec::kBorderWidth, Width::U16, 0, PM::BorderWidth, twips},
        {"borderSpace", Rec::kBorderSpace, Width::U16, 0, PM::BorderSpace, twips},
        {"listType", Rec::kListType, Width::U16, 0, PM::ListType,
         [](std::int64_t v) { return listTypeText(static_cast<std::uint16_t>(v)); }},
        {"listStart", Rec::kListStart, Width::U16, 0, PM::ListStart, plain},
        {"listField216", Rec::kListField216, Width::U8, 0, PM::ListField216, plain},
        {"listField217", Rec::kListField217, Width::U16, 0, PM::ListField217, plain},
        {"listField219", Rec::kListField219, Width::U16, 0, PM::ListField219, plain},
        {"listField221", Rec::kListField221, Width::U16, 0, PM::ListField221, plain},
        {"listField223", Rec::kListField223, Width::U16, 0, PM::ListField223, plain},
        {"listField226", Rec::kListField226, Width::U16, 0, PM::ListField226,
         [](std::int64_t v) { return std::to_string(v) + " (" + hex16(static_cast<std::uint16_t>(v)) + ")"; }},
        {"bulletChar", Rec::kBulletChar, Width::U16, 0, PM::BulletChar,
         [](std::int64_t v) { return bulletCharText(static_cast<std::uint16_t>(v)); }},
        {"borderColor", Rec::kBorderColor, Width::U32, 0, PM::BorderColor, color},
        {"paraBackColor", Rec::kParaBackColor, Width::U32, 0, 0, color},
    };
    return specs;
}

std::int64_t readField(ConstBytes record, std::size_t offset, Width width) {
    switch (width) {
        case Width::U8: return readU8(record, offset);
        case Width::U16: return readU16(record, offset);
        case Width::I16: return readI16(record, offset);
        case Width::U32: return readU32(record, offset);
    }
    return 0;
}

void addFaceNames(ConstBytes record, std::size_t base, std::vector<DecodedField>& fields) {
    const auto ansiBytes = record.subspan(Rec::kFaceName, Rec::kFaceNameBytes);
    const std::string ansi = ansiToUtf8(std::string_view(reinterpret_cast<const char*>(ansiBytes.data()), ansiBytes.size()));
    fields.push_back({"faceName", base + Rec::kFaceName, ansi, quoted(ansi)});
    const std::string wide = utf16ToUtf8(record, Rec::kFaceNameW, Rec::kFaceNameUnits);
    fields.push_back({"faceNameW", base + Rec::kFaceNameW, wide, quoted(wide)});
}

void addMaskedFields(ConstBytes record, std::size_t base, DecodedStyle& style) {
    bool paraFlagsDone = false;
    for (const FieldSpec& spec : fieldSpecs()) {
        if (spec.offset > Rec::kParaFlags && !paraFlagsDone) {
            paraFlagsDone = true;
            if (style.paraMask & (PM::Alignment | PM::KeepBreakFlags)) {
                const std::int64_t flags = readU16(record, Rec::kParaFlags);
                style.fields.push_back(integerField("paraFlags", base + Rec::kParaFlags, flags,
                                                    paraFlagsText(flags, style.paraMask)));
            }
        }
        if (spec.offset == Rec::kTextColor && (style.charMask & CM::Face)) addFaceNames(record, base, style.fields);
        const bool always = spec.charBits == 0 && spec.paraBits == 0;
        if (!always && (style.charMask & spec.charBits) == 0 && (style.paraMask & spec.paraBits) == 0) continue;
        const std::int64_t value = readField(record, spec.offset, spec.width);
        style.fields.push_back(integerField(spec.name, base + spec.offset, value, spec.text(value)));
    }
}

void addHeadFields(DecodedStyle& style, std::size_t base, std::uint16_t nameBytes) {
    style.fields.push_back(integerField("recordSize", base + Rec::kRecordSize, style.recordSize,
                                        std::to_string(style.recordSize)));
    style.fields.push_back(integerField("kind", base + Rec::kKind, style.kind,
                                        std::to_string(style.kind) + " (" + kindText(style.kind) + ")"));
    style.fields.push_back(integerField("parentIndex", base + Rec::kParentIndex, style.parentIndex,
                                        std::to_string(style.parentIndex)));
    style.fields.push_back(integerField("nameBytes", base + Rec::kNameBytes, nameBytes, std::to_string(nameBytes)));
    std::string nameText = quoted(style.name);
    if (!style.nameTerminated) nameText += " (no terminating zero unit)";
    style.fields.push_back({"name", base + Rec::kName, style.name, nameText});
    style.fields.push_back(integerField("charMask", base + Rec::kCharMask, style.charMask,
                                        maskText(style.charMask, charMaskText(style.charMask))));
    style.fields.push_back(integerField("paraMask", base + Rec::kParaMask, style.paraMask,
                                        maskText(style.paraMask, paraMaskText(style.paraMask))));
}

// The fixed part and the name must fit in recordSize, and recordSize in
// the bytes the container gives the record.
void checkRecordBounds(ConstBytes data, std::size_t offset, const Bound& bound, std::size_t index) {
    const std::string what = "style record " + std::to_string(index);
    if (!fitsIn(bound.end, offset, Rec::kFixedBytes)) {
        throw DecodeError(offset, what + " with its 274-byte fixed part",
                          std::to_string(bound.end - std::min(offset, bound.end)) + " bytes before " +
                              bound.description);
    }
    const std::uint32_t recordSize = readU32(data, offset + Rec::kRecordSize);
    const std::uint16_t nameBytes = readU16(data, offset + Rec::kNameBytes);
    const std::size_t smallest = Rec::kFixedBytes + nameBytes;
    if (recordSize < smallest) {
        throw DecodeError(offset + Rec::kRecordSize,
                          "recordSize of at least " + std::to_string(smallest) + " (274 fixed bytes and nameBytes " +
                              std::to_string(nameBytes) + ")",
                          std::to_string(recordSize));
    }
    if (!fitsIn(bound.end, offset, recordSize)) {
        throw DecodeError(offset + Rec::kRecordSize,
                          "recordSize " + std::to_string(recordSize) + " to end by byte " + std::to_string(bound.end),
                          "a record ending at byte " + std::to_string(offset + recordSize) + ", past " +
                              bound.description);
    }
}

}  // namespace

DecodedField integerField(std::string name, std::size_t offset, std::int64_t value, std::string readable) {
    return DecodedField{std::move(name), offset, value, std::move(readable)};
}

void decodeStyleRecord(ConstBytes data, std::size_t offset, const Bound& bound, std::size_t index,
                       std::vector<DecodedStyle>& styles) {
    checkRecordBounds(data, offset, bound, index);
    const std::uint32_t recordSize = readU32(data, offset + Rec::kRecordSize);
    const ConstBytes record = data.subspan(offset, recordSize);

    DecodedStyle style{};
    style.index = index;
    style.offset = offset;
    style.recordSize = recordSize;
    style.kind = readU16(record, Rec::kKind);
    style.parentIndex = readI16(record, Rec::kParentIndex);
    style.charMask = readU32(record, Rec::kCharMask);
    style.paraMask = readU32(record, Rec::kParaMask);
    const std::uint16_t nameBytes = readU16(record, Rec::kNameBytes);
    style.name = utf16ToUtf8(record, Rec::kName, nameBytes / 2u, &style.nameTerminated);

    addHeadFields(style, offset, nameBytes);
    addMaskedFields(record, offset, style);
    // Kept before its attribute records are read, so that a failure among
    // them still shows the record.
    styles.push_back(std::move(style));
    decodeAttributes(data, offset + Rec::kFixedBytes + nameBytes, offset + recordSize, styles.back().attributes);
}

}  // namespace cssfilter::hostblock
