// The host's style record: a fixed 274-byte part with the character and
// paragraph format, the style name (UTF-16LE, zero-terminated) and a run of
// typed attribute records. Import writes these records and export reads
// them.
//
// StyleRecordFields holds every field of the fixed part by its name;
// kStyleRecordLayout says where each one lies, how wide it is and which
// mask bit marks it. That table is the one description of the layout: the
// reader and the writer below walk it, the based-on reduction and the dump
// walk it, and the offsets in namespace StyleRecord are taken from it.
//
// All integers are little-endian and unaligned (several 16-bit fields sit at
// odd offsets): the reader and the writer go through base/little_endian.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/filter_error.h"
#include "base/little_endian.h"
#include "hostdata/style_record_codes.h"

namespace cssfilter {

// The fixed part of one style record, field by field. A zero-initialised
// value is a record of zero bytes; importDefaults() gives what the importer
// starts each record with.
struct StyleRecordFields {
    std::uint32_t recordSize = 0;  // bytes of the whole record
    std::uint16_t kind = 0;        // StyleRecord::StyleKind
    std::int16_t parentIndex = 0;  // based-on style, counted from 1
    std::int16_t fontSize = 0;     // negative twips (-240 = 12pt)
    std::uint16_t fontWeight = 0;  // 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    // ANSI, at most 32 bytes; ends at its first zero byte, or after 32.
    std::string faceName;
    // The same name in UTF-16, at most 32 units; ends at its first zero unit.
    std::u16string faceNameW;
    std::uint32_t textColor = 0;   // COLORREF
    std::uint32_t backColor = 0;   // COLORREF
    std::uint16_t paraFlags = 0;   // alignment (bits 14-15), keep and break flags
    std::int16_t leftIndent = 0;   // twips
    std::int16_t rightIndent = 0;  // twips
    std::int16_t firstIndent = 0;  // twips
    std::int16_t spaceBefore = 0;  // twips
    std::int16_t spaceAfter = 0;   // twips
    std::uint16_t lineSpacing = 0;  // bit 15 exact twips, else percent
    std::uint16_t borderFlags = 0;
    std::uint16_t borderWidth = 0;  // twips
    std::uint16_t borderSpace = 0;  // twips
    std::uint16_t listType = 0;     // StyleRecord::ListType
    std::uint16_t listStart = 0;
    std::uint8_t listField216 = 0;
    std::uint16_t listField217 = 0;
    std::uint16_t listField219 = 0;
    std::uint16_t listField221 = 0;
    std::uint16_t listField223 = 0;
    std::uint16_t listField226 = 0;
    std::uint16_t bulletChar = 0;     // one UTF-16 unit
    std::uint32_t borderColor = 0;    // COLORREF
    std::uint32_t paraBackColor = 0;  // COLORREF
    std::uint16_t nameBytes = 0;      // name bytes, terminating zero unit included
    std::uint32_t charMask = 0;
    std::uint32_t paraMask = 0;

    bool operator==(const StyleRecordFields&) const = default;
};

// What the importer writes into a record before any property: no text
// colour, no backgrounds, the "no border" border flags.
StyleRecordFields importDefaults();

// Which mask word marks a field, and its bits there.
enum class MaskWord : std::uint8_t { None, CharMask, ParaMask };
struct MaskBits {
    MaskWord word = MaskWord::None;
    std::uint32_t bits = 0;
};

// The member of StyleRecordFields that a field of the layout is read into.
using FieldMember =
    std::variant<std::uint8_t StyleRecordFields::*, std::uint16_t StyleRecordFields::*,
                 std::int16_t StyleRecordFields::*, std::uint32_t StyleRecordFields::*,
                 std::string StyleRecordFields::*, std::u16string StyleRecordFields::*>;

struct FieldLayout {
    std::string_view name;  // the field's name in the layout, as the dump shows it
    std::size_t offset;     // from the start of the record
    std::size_t width;      // in bytes
    MaskBits mask;          // none: the field is always meaningful
    FieldMember member;
};

namespace StyleRecord {

// Size of the fixed part; the name starts here.
constexpr std::size_t kFixedBytes = 274;

}  // namespace StyleRecord

// Short names for the table below.
namespace layout_terms {
constexpr MaskBits charBit(std::uint32_t bits) { return {MaskWord::CharMask, bits}; }
constexpr MaskBits paraBit(std::uint32_t bits) { return {MaskWord::ParaMask, bits}; }
namespace CM = StyleRecord::CharMask;
namespace PM = StyleRecord::ParaMask;
using F = StyleRecordFields;
}  // namespace layout_terms

// Every field of the fixed part in the order of its offsets; the bytes
// between them are reserved and written as zero. paraFlags has two bits:
// one for its alignment bits, one for its keep and break bits.
inline constexpr FieldLayout kStyleRecordLayout[] = {
    {"recordSize", 0, 4, {}, &layout_terms::F::recordSize},
    {"kind", 4, 2, {}, &layout_terms::F::kind},
    {"parentIndex", 8, 2, {}, &layout_terms::F::parentIndex},
    {"fontSize", 10, 2, layout_terms::charBit(layout_terms::CM::Size), &layout_terms::F::fontSize},
    {"fontWeight", 18, 2, layout_terms::charBit(layout_terms::CM::Weight), &layout_terms::F::fontWeight},
    {"italic", 20, 1, layout_terms::charBit(layout_terms::CM::Italic), &layout_terms::F::italic},
    {"underline", 21, 1, layout_terms::charBit(layout_terms::CM::Underline), &layout_terms::F::underline},
    {"strikeOut", 22, 1, layout_terms::charBit(layout_terms::CM::StrikeOut), &layout_terms::F::strikeOut},
    {"faceName", 28, 32, layout_terms::charBit(layout_terms::CM::Face), &layout_terms::F::faceName},
    {"faceNameW", 76, 64, layout_terms::charBit(layout_terms::CM::Face), &layout_terms::F::faceNameW},
    {"textColor", 142, 4, layout_terms::charBit(layout_terms::CM::TextColor), &layout_terms::F::textColor},
    {"backColor", 146, 4, layout_terms::charBit(layout_terms::CM::BackColor), &layout_terms::F::backColor},
    {"paraFlags", 150, 2, layout_terms::paraBit(layout_terms::PM::Alignment | layout_terms::PM::KeepBreakFlags),
     &layout_terms::F::paraFlags},
    {"leftIndent", 152, 2, layout_terms::paraBit(layout_terms::PM::LeftIndent), &layout_terms::F::leftIndent},
    {"rightIndent", 154, 2, layout_terms::paraBit(layout_terms::PM::RightIndent), &layout_terms::F::rightIndent},
    {"firstIndent", 156, 2, layout_terms::paraBit(layout_terms::PM::FirstIndent), &layout_terms::F::firstIndent},
    {"spaceBefore", 158, 2, layout_terms::paraBit(layout_terms::PM::SpaceBefore), &layout_terms::F::spaceBefore},
    {"spaceAfter", 160, 2, layout_terms::paraBit(layout_terms::PM::SpaceAfter), &layout_terms::F::spaceAfter},
    {"lineSpacing", 162, 2, layout_terms::paraBit(layout_terms::PM::LineSpacing), &layout_terms::F::lineSpacing},
    {"borderFlags", 164, 2, layout_terms::paraBit(layout_terms::PM::BorderFlags), &layout_terms::F::borderFlags},
    {"borderWidth", 166, 2, layout_terms::paraBit(layout_terms::PM::BorderWidth), &layout_terms::F::borderWidth},
    {"borderSpace", 168, 2, layout_terms::paraBit(layout_terms::PM::BorderSpace), &layout_terms::F::borderSpace},
    {"listType", 212, 2, layout_terms::paraBit(layout_terms::PM::ListType), &layout_terms::F::listType},
    {"listStart", 214, 2, layout_terms::paraBit(layout_terms::PM::ListStart), &layout_terms::F::listStart},
    {"listField216", 216, 1, layout_terms::paraBit(layout_terms::PM::ListField216), &layout_terms::F::listField216},
    {"listField217", 217, 2, layout_terms::paraBit(layout_terms::PM::ListField217), &layout_terms::F::listField217},
    {"listField219", 219, 2, layout_terms::paraBit(layout_terms::PM::ListField219), &layout_terms::F::listField219},
    {"listField221", 221, 2, layout_terms::paraBit(layout_terms::PM::ListField221), &layout_terms::F::listField221},
    {"listField223", 223, 2, layout_terms::paraBit(layout_terms::PM::ListField223), &layout_terms::F::listField223},
    {"listField226", 226, 2, layout_terms::paraBit(layout_terms::PM::ListField226), &layout_terms::F::listField226},
    {"bulletChar", 232, 2, layout_terms::paraBit(layout_terms::PM::BulletChar), &layout_terms::F::bulletChar},
    {"borderColor", 236, 4, layout_terms::paraBit(layout_terms::PM::BorderColor), &layout_terms::F::borderColor},
    {"paraBackColor", 240, 4, {}, &layout_terms::F::paraBackColor},
    {"nameBytes", 246, 2, {}, &layout_terms::F::nameBytes},
    {"charMask", 248, 4, {}, &layout_terms::F::charMask},
    {"paraMask", 252, 4, {}, &layout_terms::F::paraMask},
};

// The layout of the field called `name`; a name that is not in the table
// does not compile where it is used as a constant.
consteval const FieldLayout& fieldLayout(std::string_view name) {
    for (const FieldLayout& field : kStyleRecordLayout) {
        if (field.name == name) return field;
    }
    throw "no such field in the style record layout";
}

// Fields in offset order, none overlapping the next or the name, each as
// wide as its member (a text field: 32 characters of its unit).
consteval bool layoutIsSound() {
    std::size_t end = 0;
    for (const FieldLayout& field : kStyleRecordLayout) {
        if (field.offset < end) return false;
        end = field.offset + field.width;
        const std::size_t memberWidth = std::visit(
            [](auto member) -> std::size_t {
                using Value = std::remove_cvref_t<decltype(StyleRecordFields{}.*member)>;
                if constexpr (std::is_integral_v<Value>) {
                    return sizeof(Value);
                } else {
                    return 32 * sizeof(typename Value::value_type);
                }
            },
            field.member);
        if (memberWidth != field.width) return false;
    }
    return end <= StyleRecord::kFixedBytes;
}
static_assert(layoutIsSound());

// Offsets and widths by name, for code that addresses one field.
namespace StyleRecord {
constexpr std::size_t kRecordSize = fieldLayout("recordSize").offset;
constexpr std::size_t kKind = fieldLayout("kind").offset;
constexpr std::size_t kParentIndex = fieldLayout("parentIndex").offset;
constexpr std::size_t kFontSize = fieldLayout("fontSize").offset;
constexpr std::size_t kFontWeight = fieldLayout("fontWeight").offset;
constexpr std::size_t kItalic = fieldLayout("italic").offset;
constexpr std::size_t kUnderline = fieldLayout("underline").offset;
constexpr std::size_t kStrikeOut = fieldLayout("strikeOut").offset;
constexpr std::size_t kFaceName = fieldLayout("faceName").offset;
constexpr std::size_t kFaceNameW = fieldLayout("faceNameW").offset;
constexpr std::size_t kTextColor = fieldLayout("textColor").offset;
constexpr std::size_t kBackColor = fieldLayout("backColor").offset;
constexpr std::size_t kParaFlags = fieldLayout("paraFlags").offset;
constexpr std::size_t kLeftIndent = fieldLayout("leftIndent").offset;
constexpr std::size_t kRightIndent = fieldLayout("rightIndent").offset;
constexpr std::size_t kFirstIndent = fieldLayout("firstIndent").offset;
constexpr std::size_t kSpaceBefore = fieldLayout("spaceBefore").offset;
constexpr std::size_t kSpaceAfter = fieldLayout("spaceAfter").offset;
constexpr std::size_t kLineSpacing = fieldLayout("lineSpacing").offset;
constexpr std::size_t kBorderFlags = fieldLayout("borderFlags").offset;
constexpr std::size_t kBorderWidth = fieldLayout("borderWidth").offset;
constexpr std::size_t kBorderSpace = fieldLayout("borderSpace").offset;
constexpr std::size_t kListType = fieldLayout("listType").offset;
constexpr std::size_t kListStart = fieldLayout("listStart").offset;
constexpr std::size_t kListField216 = fieldLayout("listField216").offset;
constexpr std::size_t kListField217 = fieldLayout("listField217").offset;
constexpr std::size_t kListField219 = fieldLayout("listField219").offset;
constexpr std::size_t kListField221 = fieldLayout("listField221").offset;
constexpr std::size_t kListField223 = fieldLayout("listField223").offset;
constexpr std::size_t kListField226 = fieldLayout("listField226").offset;
constexpr std::size_t kBulletChar = fieldLayout("bulletChar").offset;
constexpr std::size_t kBorderColor = fieldLayout("borderColor").offset;
constexpr std::size_t kParaBackColor = fieldLayout("paraBackColor").offset;
constexpr std::size_t kNameBytes = fieldLayout("nameBytes").offset;
constexpr std::size_t kCharMask = fieldLayout("charMask").offset;
constexpr std::size_t kParaMask = fieldLayout("paraMask").offset;
constexpr std::size_t kName = kFixedBytes;  // UTF-16LE name

constexpr std::size_t kFaceNameBytes = fieldLayout("faceName").width;
constexpr std::size_t kFaceNameUnits = fieldLayout("faceNameW").width / 2;
}  // namespace StyleRecord

// The fields of a record's fixed part. Raises FilterError::BadInput when
// `record` is shorter than the fixed part. The face names end at their
// first zero; bytes after it carry nothing.
StyleRecordFields readStyleRecordFields(ConstBytes record);
// The same into `fields`, whose texts keep their storage.
void readStyleRecordFields(ConstBytes record, StyleRecordFields& fields);

// The 274 bytes of the fixed part, reserved bytes zero. A face name keeps
// its first 32 characters and is zero-padded.
void writeStyleRecordFields(const StyleRecordFields& fields, MutableBytes fixedPart);

// A field of one, two or four bytes as it lies in `record`, for code that
// compares or resets fields in place (the based-on reduction walks records
// this way). Not for the two face names, which raise FilterError::General.
inline std::uint32_t readFieldBits(ConstBytes record, const FieldLayout& field) {
    switch (field.width) {
        case 1: return readU8(record, field.offset);
        case 2: return readU16(record, field.offset);
        case 4: return readU32(record, field.offset);
        default: raise(FilterError::General);
    }
}

inline void writeFieldBits(MutableBytes record, const FieldLayout& field, std::uint32_t value) {
    switch (field.width) {
        case 1: writeU8(record, field.offset, static_cast<std::uint8_t>(value)); break;
        case 2: writeU16(record, field.offset, static_cast<std::uint16_t>(value)); break;
        case 4: writeU32(record, field.offset, value); break;
        default: raise(FilterError::General);
    }
}

// Whether a field's mask bit is set in these masks (always for a field
// without one).
bool isMarked(const FieldLayout& field, std::uint32_t charMask, std::uint32_t paraMask);

}  // namespace cssfilter
