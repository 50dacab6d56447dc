#include "export/parent_reduction.h"

#include <algorithm>

#include "export/style_name.h"
#include "hostdata/style_record.h"
#include "platform/win32.h"

namespace cssfilter {
namespace {

namespace Rec = StyleRecord;

// One compared field: where it is, how wide, what it becomes when it equals
// the parent's, which bit of the function's mask selects it and which
// charMask bit goes with it (0 for none).
struct ReducedField {
    std::size_t offset;
    std::size_t width;
    std::uint32_t neutral;
    std::uint32_t selectedBy;
    std::uint32_t charMaskBit;
};

constexpr ReducedField kCharacterFields[] = {
    {Rec::kFontSize, 2, 0, Rec::CharMask::Size, Rec::CharMask::Size},
    {Rec::kFontWeight, 2, 0, Rec::CharMask::Weight, Rec::CharMask::Weight},
    {Rec::kItalic, 1, 0, Rec::CharMask::Italic, Rec::CharMask::Italic},
    {Rec::kUnderline, 1, 0, Rec::CharMask::Underline, Rec::CharMask::Underline},
    {Rec::kStrikeOut, 1, 0, Rec::CharMask::StrikeOut, Rec::CharMask::StrikeOut},
    {Rec::kTextColor, 4, 0, Rec::CharMask::TextColor, Rec::CharMask::TextColor},
    {Rec::kBackColor, 4, Rec::kNoBackColorAlt, Rec::CharMask::BackColor, Rec::CharMask::BackColor},
};

// All 16 bits wide. paraFlags goes as one word: alignment with the keep,
// break and widow bits. borderColor and paraBackColor are not compared.
constexpr ReducedField kParagraphFields[] = {
    {Rec::kParaFlags, 2, 0, Rec::ParaMask::Alignment, 0},
    {Rec::kLeftIndent, 2, 0, Rec::ParaMask::LeftIndent, 0},
    {Rec::kRightIndent, 2, 0, Rec::ParaMask::RightIndent, 0},
    {Rec::kFirstIndent, 2, 0, Rec::ParaMask::FirstIndent, 0},
    {Rec::kSpaceBefore, 2, 0, Rec::ParaMask::SpaceBefore, 0},
    {Rec::kSpaceAfter, 2, 0, Rec::ParaMask::SpaceAfter, 0},
    {Rec::kLineSpacing, 2, 0, Rec::ParaMask::LineSpacing, 0},
    {Rec::kBorderFlags, 2, Rec::BorderFlags::ColorsValid, Rec::ParaMask::BorderFlags, 0},
    {Rec::kBorderWidth, 2, 0, Rec::ParaMask::BorderWidth, 0},
    {Rec::kBorderSpace, 2, 0, Rec::ParaMask::BorderSpace, 0},
    {Rec::kListType, 2, Rec::ListNone, Rec::ParaMask::ListType, 0},
    {Rec::kListStart, 2, 0, Rec::ParaMask::ListStart, 0},
    {Rec::kListField217, 2, 0, Rec::ParaMask::ListField217, 0},
    {Rec::kListField221, 2, 0, Rec::ParaMask::ListField221, 0},
    {Rec::kListField223, 2, 0, Rec::ParaMask::ListField223, 0},
    {Rec::kBulletChar, 2, 0, Rec::ParaMask::BulletChar, 0},
    {Rec::kListField226, 2, 0, Rec::ParaMask::ListField226, 0},
};

// The masks reduceToParent passes, in its order of comparison.
constexpr std::uint32_t kFontSizeOnly = 0x2;
constexpr std::uint32_t kOtherCharacterAttributes = 0x1BC;
constexpr std::uint32_t kAllParagraphAttributes = 0x3FBFF;

std::uint32_t readField(ConstBytes record, const ReducedField& field) {
    switch (field.width) {
        case 1: return readU8(record, field.offset);
        case 2: return readU16(record, field.offset);
        default: return readU32(record, field.offset);
    }
}

void writeField(MutableBytes record, const ReducedField& field, std::uint32_t value) {
    switch (field.width) {
        case 1: writeU8(record, field.offset, static_cast<std::uint8_t>(value)); break;
        case 2: writeU16(record, field.offset, static_cast<std::uint16_t>(value)); break;
        default: writeU32(record, field.offset, value); break;
    }
}

template <std::size_t N>
void clearEqualFields(const ReducedField (&fields)[N], ConstBytes parent, MutableBytes child, std::uint32_t mask) {
    for (const ReducedField& field : fields) {
        if ((mask & field.selectedBy) == 0) continue;
        if (readField(parent, field) != readField(child, field)) continue;
        writeField(child, field, field.neutral);
        if (field.charMaskBit != 0) {
            writeU32(child, Rec::kCharMask, readU32(child, Rec::kCharMask) & ~field.charMaskBit);
        }
    }
}

// The face name as a zero-terminated text of at most 32 bytes: a name that
// fills all 32 bytes has no terminator of its own.
struct BoundedFaceName {
    explicit BoundedFaceName(ConstBytes record) {
        for (std::size_t i = 0; i < Rec::kFaceNameBytes; ++i) {
            text[i] = static_cast<char>(readU8(record, Rec::kFaceName + i));
        }
    }
    char text[Rec::kFaceNameBytes + 1] = {};
};

}  // namespace

void clearCharacterAttributes(ConstBytes parent, MutableBytes child, std::uint32_t mask) {
    clearEqualFields(kCharacterFields, parent, child, mask);
}

void clearParagraphAttributes(ConstBytes parent, MutableBytes child, std::uint32_t mask) {
    clearEqualFields(kParagraphFields, parent, child, mask);
}

void clearEqualFaceName(ConstBytes parent, MutableBytes child) {
    const BoundedFaceName parentFace(parent);
    const BoundedFaceName childFace(child);
    if (lstrcmpA(parentFace.text, childFace.text) != 0) return;
    std::ranges::fill(child.subspan(Rec::kFaceName, Rec::kFaceNameBytes), std::uint8_t{0});
    std::ranges::fill(child.subspan(Rec::kFaceNameW, 2 * Rec::kFaceNameUnits), std::uint8_t{0});
    writeU32(child, Rec::kCharMask, readU32(child, Rec::kCharMask) & ~Rec::CharMask::Face);
}

void reduceToParent(StyleRecords& records, std::size_t index) {
    const std::int16_t parentIndex = readI16(records.record(index), Rec::kParentIndex);
    if (parentIndex < kFirstParentIndex) return;
    // Records that name a parent are always a changeable copy.
    const MutableBytes child = records.changeableRecord(index);
    const auto parentPosition = static_cast<std::size_t>(parentIndex - 1);
    if (parentPosition >= records.count()) return;
    const ConstBytes parent = records.record(parentPosition);
    if (isNamedBody(records.fromRecord(parentPosition))) return;

    clearCharacterAttributes(parent, child, kFontSizeOnly);
    clearEqualFaceName(parent, child);
    clearCharacterAttributes(parent, child, kOtherCharacterAttributes);
    clearParagraphAttributes(parent, child, kAllParagraphAttributes);
}

}  // namespace cssfilter
