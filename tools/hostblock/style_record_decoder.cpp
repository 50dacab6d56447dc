// One style record: its fixed part, field by field as the masks mark them,
// its name, then its attribute records.
#include <functional>
#include <string_view>
#include <variant>

#include "hostdata/style_record.h"
#include "tools/hostblock/record_units.h"
#include "tools/hostblock/record_walk.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::hostblock {
namespace {

namespace Rec = StyleRecord;
namespace PM = Rec::ParaMask;

// These take the wide type that fieldValue returns, so that valueOnly can wrap them whatever the
// width of the field.
std::string plain(std::int64_t v) { return std::to_string(v); }
std::string twips(std::int64_t v) { return pointsText(v); }
std::string color(std::int64_t v) { return colorText(static_cast<std::uint32_t>(v)); }

// paraFlags carries two settings with a mask bit each, and only the marked parts are shown:
// centered and keep-together under both bits gives "center; keep-together", under the alignment
// bit alone just "center".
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

// `field` is only a view, so the name must outlive the table; string literals do.
struct NamedText {
    std::string_view field;
    FieldText text;
};

// Fits a function of the value alone to FieldText by ignoring the mask. The callable is copied
// into the result, so a temporary lambda may be passed.
template <typename Text>
FieldText valueOnly(Text text) {
    return [text](std::int64_t v, std::uint32_t) { return text(v); };
}

// Built on the first call and then kept unchanged, which lets textOf hand out pointers into it. An
// integer field of the layout without an entry here is skipped by addMaskedFields, so a new field
// needs an entry to appear in the dump.
const std::vector<NamedText>& fieldTexts() {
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
             return std::to_string(v) + " (" + hex16(static_cast<std::uint16_t>(v)) + ")";
         })},
        {"bulletChar", valueOnly([](std::int64_t v) { return bulletCharText(static_cast<std::uint16_t>(v)); })},
        {"borderColor", valueOnly(color)},
        {"paraBackColor", valueOnly(color)},
    };
    return texts;
}

// A null result means the table has no entry; addMaskedFields uses that to leave out the head
// fields.
const FieldText* textOf(std::string_view field) {
    for (const NamedText& named : fieldTexts()) {
        if (named.field == field) return &named.text;
    }
    return nullptr;
}

// A field's value, signed where its member is.
std::int64_t fieldValue(ConstBytes record, const FieldLayout& field) {
    const std::uint32_t bits = readFieldBits(record, field);
    // The bits arrive unsigned, so a signed member needs narrowing to get its sign back: 0xFE98 is
    // 65176 as read and -360 as an int16_t. Other members keep the unsigned value.
    if (std::holds_alternative<std::int16_t StyleRecordFields::*>(field.member)) {
        return static_cast<std::int16_t>(bits);
    }
    return bits;
}

void addFaceName(ConstBytes record, std::size_t base, const FieldLayout& field, std::vector<DecodedField>& fields) {
    std::string text;
    // The type of the member tells the encoding: a std::string member is stored as ANSI bytes,
    // otherwise the field holds UTF-16 units. The width counts bytes, hence the halving for units.
    if (std::holds_alternative<std::string StyleRecordFields::*>(field.member)) {
        const auto ansiBytes = record.subspan(field.offset, field.width);
        text = ansiToUtf8(std::string_view(reinterpret_cast<const char*>(ansiBytes.data()), ansiBytes.size()));
    } else {
        text = utf16ToUtf8(record, field.offset, field.width / 2);
    }
    // `record` starts at the style record, so `base` is added to report a position in the whole
    // data.
    fields.push_back({std::string(field.name), base + field.offset, text, quoted(text)});
}

// The fields that are always meaningful and those whose mask bit is set, in
// layout order, after the head fields (shown first, by addHeadFields).
void addMaskedFields(ConstBytes record, std::size_t base, DecodedStyle& style) {
    for (const FieldLayout& field : kStyleRecordLayout) {
        if (!isMarked(field, style.charMask, style.paraMask)) continue;
        // Integer fields have at most 4 bytes; a wider one is a face name. It must be handled
        // before the lookup below, which has no entry for it and would drop it.
        if (field.width > 4) {
            addFaceName(record, base, field, style.fields);
            continue;
        }
        const FieldText* text = textOf(field.name);
        if (text == nullptr) continue;  // a head field
        const std::int64_t value = fieldValue(record, field);
        style.fields.push_back(
            integerField(std::string(field.name), base + field.offset, value, (*text)(value, style.paraMask)));
    }
}

// Reads the name, sizes and masks from `style`, so those must be filled in first. These fields are
// listed whatever the masks say, with the masks last, just before the fields they mark.
void addHeadFields(DecodedStyle& style, std::size_t base, std::uint16_t nameBytes) {
    style.fields.push_back(integerField("recordSize", base + fieldLayout("recordSize").offset, style.recordSize,
                                        std::to_string(style.recordSize)));
    style.fields.push_back(integerField("kind", base + fieldLayout("kind").offset, style.kind,
                                        std::to_string(style.kind) + " (" + kindText(style.kind) + ")"));
    style.fields.push_back(integerField("parentIndex", base + fieldLayout("parentIndex").offset, style.parentIndex,
                                        std::to_string(style.parentIndex)));
    style.fields.push_back(integerField("nameBytes", base + fieldLayout("nameBytes").offset, nameBytes, std::to_string(nameBytes)));
    std::string nameText = quoted(style.name);
    // A missing zero unit is only remarked on; the length in nameBytes still bounds the name, so
    // decoding goes on.
    if (!style.nameTerminated) nameText += " (no terminating zero unit)";
    style.fields.push_back({"name", base + Rec::kName, style.name, nameText});
    style.fields.push_back(integerField("charMask", base + fieldLayout("charMask").offset, style.charMask,
                                        maskText(style.charMask, charMaskText(style.charMask))));
    style.fields.push_back(integerField("paraMask", base + fieldLayout("paraMask").offset, style.paraMask,
                                        maskText(style.paraMask, paraMaskText(style.paraMask))));
}

// The fixed part and the name must fit in recordSize, and recordSize in
// the bytes the container gives the record.
void checkRecordBounds(ConstBytes data, std::size_t offset, const Bound& bound, std::size_t index) {
    const std::string what = "style record " + std::to_string(index);
    // Comes first because the two reads below need the whole fixed part to be there.
    if (!fitsIn(bound.end, offset, Rec::kFixedBytes)) {
        // The minimum keeps the unsigned subtraction from wrapping when the offset already lies
        // past the end; 0 bytes are reported then.
        throw DecodeError(offset, what + " with its 274-byte fixed part",
                          std::to_string(bound.end - std::min(offset, bound.end)) + " bytes before " +
                              bound.description);
    }
    const std::uint32_t recordSize = readU32(data, offset + Rec::kRecordSize);
    const std::uint16_t nameBytes = readU16(data, offset + Rec::kNameBytes);
    // With nameBytes 12 the record needs 274 + 12 = 286 bytes. A smaller recordSize would let the
    // name run out of the record and put the start of the attribute records behind its end.
    const std::size_t smallest = Rec::kFixedBytes + nameBytes;
    if (recordSize < smallest) {
        throw DecodeError(offset + Rec::kRecordSize,
                          "recordSize of at least " + std::to_string(smallest) + " (274 fixed bytes and nameBytes " +
                              std::to_string(nameBytes) + ")",
                          std::to_string(recordSize));
    }
    // Keeps the record inside its container; the subspan in decodeStyleRecord relies on this.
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
    // Throws before anything is appended, so a record with impossible sizes leaves `styles` as it
    // was.
    checkRecordBounds(data, offset, bound, index);
    const std::uint32_t recordSize = readU32(data, offset + Rec::kRecordSize);
    // From here on, field offsets count from the start of the record; `offset` is added back
    // wherever a position is reported.
    const ConstBytes record = data.subspan(offset, recordSize);

    const StyleRecordFields fields = readStyleRecordFields(record);
    DecodedStyle style{};
    style.index = index;
    style.offset = offset;
    style.recordSize = recordSize;
    style.kind = fields.kind;
    style.parentIndex = fields.parentIndex;
    style.charMask = fields.charMask;
    style.paraMask = fields.paraMask;
    const std::uint16_t nameBytes = fields.nameBytes;
    // Whole units only: an odd nameBytes of 13 gives 6 units, while the attribute records still
    // start after all 13 bytes. This call also sets nameTerminated, which addHeadFields reads.
    style.name = utf16ToUtf8(record, Rec::kName, nameBytes / 2u, &style.nameTerminated);

    // Both calls append to style.fields, so their order is the order of display.
    addHeadFields(style, offset, nameBytes);
    addMaskedFields(record, offset, style);
    // Kept before its attribute records are read, so that a failure among
    // them still shows the record.
    styles.push_back(std::move(style));
    // `style` has been moved from, so the attributes go to the stored copy. The range is in
    // positions of `data`: a record at 100 with nameBytes 12 and recordSize 320 has them from 386
    // up to 420, and a record of the smallest size has an empty range.
    decodeAttributes(data, offset + Rec::kFixedBytes + nameBytes, offset + recordSize, styles.back().attributes);
}

}  // namespace cssfilter::hostblock
