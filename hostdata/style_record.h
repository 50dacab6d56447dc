// The host's style record: a fixed 274-byte part with the character and
// paragraph format, the style name (UTF-16LE, zero-terminated) and a run of
// typed attribute records. Import writes these records and export reads them;
// this header is the one place that knows their offsets, widths and codes.
//
// All integers are little-endian and unaligned (several 16-bit fields sit at
// odd offsets): access them through hostdata/little_endian.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cssfilter::StyleRecord {

// Size of the fixed part; the name starts here.
constexpr std::size_t kFixedBytes = 274;

// Field offsets, with their widths.
constexpr std::size_t kRecordSize = 0;    // u32: bytes of the whole record
constexpr std::size_t kKind = 4;          // u16: StyleKind
constexpr std::size_t kParentIndex = 8;   // i16: based-on style, counted from 1
constexpr std::size_t kFontSize = 10;     // i16: negative twips (-240 = 12pt)
constexpr std::size_t kFontWeight = 18;   // u16: 400 normal, 700 bold
constexpr std::size_t kItalic = 20;       // u8
constexpr std::size_t kUnderline = 21;    // u8
constexpr std::size_t kStrikeOut = 22;    // u8
constexpr std::size_t kFaceName = 28;     // 32 bytes ANSI, zero-padded, unterminated when full
constexpr std::size_t kFaceNameW = 76;    // 32 UTF-16 units, zero-padded, unterminated when full
constexpr std::size_t kTextColor = 142;   // u32 COLORREF
constexpr std::size_t kBackColor = 146;   // u32 COLORREF
constexpr std::size_t kParaFlags = 150;   // u16: alignment (bits 14-15), keep/break flags
constexpr std::size_t kLeftIndent = 152;  // i16 twips
constexpr std::size_t kRightIndent = 154;  // i16 twips
constexpr std::size_t kFirstIndent = 156;  // i16 twips
constexpr std::size_t kSpaceBefore = 158;  // i16 twips
constexpr std::size_t kSpaceAfter = 160;   // i16 twips
constexpr std::size_t kLineSpacing = 162;  // u16: bit 15 exact twips, else percent
constexpr std::size_t kBorderFlags = 164;  // u16
constexpr std::size_t kBorderWidth = 166;  // u16 twips
constexpr std::size_t kBorderSpace = 168;  // u16 twips
constexpr std::size_t kListType = 212;     // u16: ListType
constexpr std::size_t kListStart = 214;    // u16
constexpr std::size_t kListField216 = 216;  // u8
constexpr std::size_t kListField217 = 217;  // u16
constexpr std::size_t kListField219 = 219;  // u16
constexpr std::size_t kListField221 = 221;  // u16
constexpr std::size_t kListField223 = 223;  // u16
constexpr std::size_t kListField226 = 226;  // u16
constexpr std::size_t kBulletChar = 232;    // u16 UTF-16 unit
constexpr std::size_t kBorderColor = 236;   // u32 COLORREF
constexpr std::size_t kParaBackColor = 240;  // u32 COLORREF
constexpr std::size_t kNameBytes = 246;     // u16: name bytes, terminating zero unit included
constexpr std::size_t kCharMask = 248;      // u32
constexpr std::size_t kParaMask = 252;      // u32
constexpr std::size_t kName = 274;          // UTF-16LE name

constexpr std::size_t kFaceNameBytes = 32;
constexpr std::size_t kFaceNameUnits = 32;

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
