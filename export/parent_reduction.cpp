#include "export/parent_reduction.h"

#include <algorithm>

#include "export/style_name.h"
#include "hostdata/style_record.h"
#include "platform/win32.h"

namespace cssfilter {
namespace {

namespace Rec = StyleRecord;

// One compared field of the layout: what it becomes when it equals the
// parent's, and which bit of the function's mask selects it. A character
// field also loses its charMask bit.
struct ReducedField {
    const FieldLayout& field;
    std::uint32_t neutral;
    std::uint32_t selectedBy;
};

constexpr ReducedField kCharacterFields[] = {
    {fieldLayout("fontSize"), 0, Rec::CharMask::Size},
    {fieldLayout("fontWeight"), 0, Rec::CharMask::Weight},
    {fieldLayout("italic"), 0, Rec::CharMask::Italic},
    {fieldLayout("underline"), 0, Rec::CharMask::Underline},
    {fieldLayout("strikeOut"), 0, Rec::CharMask::StrikeOut},
    {fieldLayout("textColor"), 0, Rec::CharMask::TextColor},
    {fieldLayout("backColor"), Rec::kNoBackColorAlt, Rec::CharMask::BackColor},
};

// paraFlags goes as one word: alignment with the keep, break and widow
// bits. borderColor and paraBackColor are not compared, nor are
// listField216 and listField219.
constexpr ReducedField kParagraphFields[] = {
    {fieldLayout("paraFlags"), 0, Rec::ParaMask::Alignment},
    {fieldLayout("leftIndent"), 0, Rec::ParaMask::LeftIndent},
    {fieldLayout("rightIndent"), 0, Rec::ParaMask::RightIndent},
    {fieldLayout("firstIndent"), 0, Rec::ParaMask::FirstIndent},
    {fieldLayout("spaceBefore"), 0, Rec::ParaMask::SpaceBefore},
    {fieldLayout("spaceAfter"), 0, Rec::ParaMask::SpaceAfter},
    {fieldLayout("lineSpacing"), 0, Rec::ParaMask::LineSpacing},
    {fieldLayout("borderFlags"), Rec::BorderFlags::ColorsValid, Rec::ParaMask::BorderFlags},
    {fieldLayout("borderWidth"), 0, Rec::ParaMask::BorderWidth},
    {fieldLayout("borderSpace"), 0, Rec::ParaMask::BorderSpace},
    {fieldLayout("listType"), Rec::ListNone, Rec::ParaMask::ListType},
    {fieldLayout("listStart"), 0, Rec::ParaMask::ListStart},
    {fieldLayout("listField217"), 0, Rec::ParaMask::ListField217},
    {fieldLayout("listField221"), 0, Rec::ParaMask::ListField221},
    {fieldLayout("listField223"), 0, Rec::ParaMask::ListField223},
    {fieldLayout("bulletChar"), 0, Rec::ParaMask::BulletChar},
    {fieldLayout("listField226"), 0, Rec::ParaMask::ListField226},
};

// The masks reduceToParent passes, in its order of comparison.
constexpr std::uint32_t kFontSizeOnly = 0x2;
constexpr std::uint32_t kOtherCharacterAttributes = 0x1BC;
constexpr std::uint32_t kAllParagraphAttributes = 0x3FBFF;

void clearCharMaskBits(MutableBytes record, std::uint32_t bits) {
    const FieldLayout& charMask = fieldLayout("charMask");
    writeFieldBits(record, charMask, readFieldBits(record, charMask) & ~bits);
}

template <std::size_t N>
void clearEqualFields(const ReducedField (&fields)[N], ConstBytes parent, MutableBytes child, std::uint32_t mask) {
    for (const ReducedField& reduced : fields) {
        if ((mask & reduced.selectedBy) == 0) continue;
        if (readFieldBits(parent, reduced.field) != readFieldBits(child, reduced.field)) continue;
        writeFieldBits(child, reduced.field, reduced.neutral);
        if (reduced.field.mask.word == MaskWord::CharMask) clearCharMaskBits(child, reduced.field.mask.bits);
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

void clearField(MutableBytes record, const FieldLayout& field) {
    std::ranges::fill(record.subspan(field.offset, field.width), std::uint8_t{0});
}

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
    clearField(child, fieldLayout("faceName"));
    clearField(child, fieldLayout("faceNameW"));
    clearCharMaskBits(child, Rec::CharMask::Face);
}

void reduceToParent(StyleRecords& records, std::size_t index) {
    const auto parentIndex =
        static_cast<std::int16_t>(readFieldBits(records.record(index), fieldLayout("parentIndex")));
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
