// The code values of the host's style record: its kinds, the colour
// markers, the bits of charMask and paraMask, the flags of paraFlags and
// borderFlags, the list types and the bullets the importer writes. Where
// each field lies is in hostdata/style_record.h.
#pragma once

#include <cstdint>

namespace cssfilter::StyleRecord {

enum StyleKind : std::uint16_t { KindNeither = 0, KindParagraph = 1, KindCharacter = 2 };

// Colour markers (not colours).
constexpr std::uint32_t kNoTextColor = 0x40000000;
constexpr std::uint32_t kNoBackColor = 0x50000000;
constexpr std::uint32_t kNoBackColorAlt = 0x80000000;  // also "none" when export reads it

// charMask bits.
namespace CharMask {
constexpr std::uint32_t Face = 0x1;
constexpr std::uint32_t Size = 0x2;
constexpr std::uint32_t Weight = 0x4;
constexpr std::uint32_t Italic = 0x8;
constexpr std::uint32_t Underline = 0x10;
constexpr std::uint32_t StrikeOut = 0x20;
constexpr std::uint32_t TextColor = 0x80;
constexpr std::uint32_t BackColor = 0x100;
}  // namespace CharMask

// paraMask bits.
namespace ParaMask {
constexpr std::uint32_t Alignment = 0x1;
constexpr std::uint32_t LeftIndent = 0x2;
constexpr std::uint32_t RightIndent = 0x4;
constexpr std::uint32_t FirstIndent = 0x8;
constexpr std::uint32_t SpaceBefore = 0x10;
constexpr std::uint32_t SpaceAfter = 0x20;
constexpr std::uint32_t LineSpacing = 0x40;
constexpr std::uint32_t BorderFlags = 0x80;
constexpr std::uint32_t BorderWidth = 0x100;
constexpr std::uint32_t BorderSpace = 0x200;
constexpr std::uint32_t ListType = 0x800;
constexpr std::uint32_t ListStart = 0x1000;
constexpr std::uint32_t ListField217 = 0x2000;
constexpr std::uint32_t ListField221 = 0x4000;
constexpr std::uint32_t ListField223 = 0x8000;
constexpr std::uint32_t BulletChar = 0x10000;
constexpr std::uint32_t ListField226 = 0x20000;
constexpr std::uint32_t ListField216 = 0x40000;
constexpr std::uint32_t ListField219 = 0x80000;
constexpr std::uint32_t KeepBreakFlags = 0x100000;
constexpr std::uint32_t BorderColor = 0x200000;
}  // namespace ParaMask

// paraFlags: alignment in bits 14-15, keep and break flags in bits 0-13.
namespace ParaFlags {
constexpr std::uint16_t AlignmentBits = 0xC000;
constexpr std::uint16_t KeepBreakBits = 0x3FFF;
constexpr std::uint16_t AlignLeft = 0x0000;
constexpr std::uint16_t AlignRight = 0x4000;
constexpr std::uint16_t AlignCenter = 0x8000;
constexpr std::uint16_t AlignJustify = 0xC000;
constexpr std::uint16_t KeepTogether = 0x1;
constexpr std::uint16_t KeepWithNext = 0x8;
constexpr std::uint16_t BreakBefore = 0x10;
constexpr std::uint16_t WidowOrphan2 = 0x20;
constexpr std::uint16_t WidowOrphan3 = 0x40;
constexpr std::uint16_t WidowOrphanMore = 0x80;
}  // namespace ParaFlags

// lineSpacing: bit 15 set means exact spacing in twips (bits 0-14).
constexpr std::uint16_t kLineSpacingExact = 0x8000;

// borderFlags.
namespace BorderFlags {
constexpr std::uint16_t Left = 0x1;
constexpr std::uint16_t Right = 0x2;
constexpr std::uint16_t Top = 0x4;
constexpr std::uint16_t Bottom = 0x8;
constexpr std::uint16_t Sides = 0xF;
constexpr std::uint16_t Single = 0x20;
constexpr std::uint16_t Double = 0x40;
constexpr std::uint16_t ColorsValid = 0x200;  // alone: the import default, no border
}  // namespace BorderFlags

enum ListType : std::uint16_t {
    ListNone = 1,
    ListBullet = 2,
    ListDecimal = 3,
    ListLowerAlpha = 4,
    ListUpperAlpha = 5,
    ListUpperRoman = 6,
    ListLowerRoman = 7,
};

// Bullet characters the importer writes.
constexpr std::uint16_t kBulletDisc = 0x2022;
constexpr std::uint16_t kBulletCircle = 0x25E6;
constexpr std::uint16_t kBulletSquare = 0x25AA;

}  // namespace cssfilter::StyleRecord
