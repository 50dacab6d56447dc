// Typed attribute records that follow a style record's name: a 16-byte head
// (attrSize, attrType, attrCode, valueType) and an optional value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/little_endian.h"

namespace cssfilter::AttributeRecord {

constexpr std::size_t kHeadBytes = 16;
constexpr std::size_t kAttrSize = 0;   // u32: bytes of the record, head included
constexpr std::size_t kAttrType = 4;   // u32: AttrType
constexpr std::size_t kAttrCode = 8;   // u32: a code, or the unit of the value
constexpr std::size_t kValueType = 12;  // u32: ValueType
constexpr std::size_t kValue = 16;      // i32 or u8, per valueType

// Sizes of the records the importer writes.
constexpr std::uint32_t kSizeNoValue = 16;
constexpr std::uint32_t kSizeInt = 20;
constexpr std::uint32_t kSizeByte = 17;
constexpr std::uint32_t kSizeDisplayWithFrame = 100;  // head + 84-byte FrameRecord

// valueType: the OLE Automation VARIANT numbering.
enum ValueType : std::uint32_t { ValueNone = 0, ValueInt32 = 3, ValueUInt8 = 17 };

enum AttrType : std::uint32_t {
    Display = 1,
    RelativeFontSize = 2,
    MarginLeft = 4,
    MarginTop = 5,
    MarginRight = 6,
    MarginBottom = 7,
    WhiteSpace = 8,
    Width = 9,
    RelativeTextIndent = 12,
    Position = 13,
    OffsetTop = 14,
    OffsetLeft = 15,
    OffsetRight = 16,
    OffsetBottom = 17,
    Height = 18,
    Float = 19,
    PageBreakAfter = 20,
    PageBreakBefore = 21,
    StackingOrder = 22,
    Opacity = 23,
    BackgroundOpacity = 24,
    Direction = 25,
};

// Length units in attrCode.
enum LengthCode : std::uint32_t { UnitEmHundredths = 1, UnitTwips = 4, UnitPercent = 5 };

// Display codes (type 1).
enum DisplayCode : std::uint32_t {
    DisplayInline = 6,
    DisplayBlock = 7,
    DisplayRunIn = 8,
    DisplayCompact = 9,
    DisplayMarker = 10,
    DisplayTable = 11,
    DisplayInlineTable = 12,
    DisplayTableRowGroup = 13,
    DisplayTableHeaderGroup = 14,
    DisplayTableFooterGroup = 15,
    DisplayTableRow = 16,
    DisplayTableColumnGroup = 17,
    DisplayTableColumn = 18,
    DisplayTableCell = 19,
    DisplayTableCaption = 20,
    DisplayNone = 21,
    DisplayHidden = 22,
    DisplayListItem = 23,
};

// White-space codes (type 8).
enum WhiteSpaceCode : std::uint32_t { WhiteSpaceNormal = 25, WhiteSpacePre = 26, WhiteSpaceNoWrap = 27 };

// Position codes (type 13).
enum PositionCode : std::uint32_t { PositionStatic = 28, PositionRelative = 29, PositionAbsolute = 30, PositionFixed = 31 };

// Side codes (float, type 19) and break codes (types 20, 21).
enum SideOrBreakCode : std::uint32_t { SideRight = 33, SideLeft = 34, BreakAlways = 35, BreakAvoid = 36, BreakAuto = 37 };

// Direction codes (type 25).
enum DirectionCode : std::uint32_t { DirectionNeither = 0, DirectionRtl = 38, DirectionLtr = 39 };

// Bytes the value takes after the head: 4 for valueType 3, 1 for 17, none
// for any other type.
std::size_t valueBytes(std::uint32_t valueType);

}  // namespace cssfilter::AttributeRecord

namespace cssfilter {

// One attribute record's head and value, field by field.
struct AttributeFields {
    std::uint32_t attrSize = 0;
    std::uint32_t attrType = 0;
    std::uint32_t attrCode = 0;
    std::uint32_t valueType = AttributeRecord::ValueNone;
    // The value after the head: an i32 (valueType 3) or a u8 (valueType 17).
    std::int32_t attrValue = 0;

    bool operator==(const AttributeFields&) const = default;
};

// The head of the attribute record at `at`, and its value when valueType
// has one and it lies inside `bytes`; nothing when the head runs past the
// end. Sizes are not checked: attrSize is returned as it is.
std::optional<AttributeFields> readAttributeRecord(ConstBytes bytes, std::size_t at);

// Head and value: 16 bytes plus valueBytes(valueType), which `out` must
// hold. attrSize is written as it is given.
void writeAttributeRecord(const AttributeFields& fields, MutableBytes out);

}  // namespace cssfilter
