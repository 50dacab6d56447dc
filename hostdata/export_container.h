// The container around the style records in the host's style data, as
// WF_Export reads it. It differs from the block the importer returns: a
// 14-byte header, then either a run of leading entries (layout A) or a run of
// sections (layout B), then the style table with its head areas and the
// records. Export steps over everything but the records without looking
// inside. All integers are little-endian; offsets are in bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cssfilter::ExportContainer {

// Block header; the block must be larger than the header.
namespace Header {
constexpr std::size_t kBytes = 14;
constexpr std::size_t kVersion = 0;       // u16: accepted 900 to 1800
constexpr std::size_t kSectionCount = 2;  // u16: sections of layout B; never 0
constexpr std::size_t kFirstSection = 4;  // u32: offset of the first section; 14 or more
constexpr std::size_t kEntryCount = 8;    // u16: leading entries; not 0 selects layout A
constexpr std::size_t kFirstEntry = 10;   // u32: offset of the first leading entry
constexpr std::uint32_t kSmallestSectionOffset = 14;
}  // namespace Header

// Leading entry of layout A: 36 bytes plus a variable part, back to back.
namespace LeadingEntry {
constexpr std::size_t kVariableLength = 22;  // u32: bytes of the variable part
constexpr std::size_t kFixedBytes = 36;
}  // namespace LeadingEntry

// Section of layout B: u16 name length n (UTF-16 units), u16 kind, a u16
// field, n units of name, u32 data length L, L bytes of data.
namespace Section {
constexpr std::size_t kNameUnits = 0;  // u16
constexpr std::size_t kKind = 2;       // u16: must be kStyleKind
constexpr std::size_t kField4 = 4;     // u16, not read
constexpr std::size_t kName = 6;       // n UTF-16 units
constexpr std::size_t kHeadBytes = 6;
constexpr std::size_t kDataLengthBytes = 4;  // the u32 after the name
constexpr std::uint16_t kStyleKind = 2;
}  // namespace Section

// The style table: a size, a head of h bytes counted from offset 8 (which
// holds the lengths of two more areas and the record count), the two areas,
// then the records.
namespace StyleTable {
constexpr std::size_t kTableSize = 4;         // u32: 48 or less means no styles
constexpr std::size_t kHeadLength = 8;        // u16: h, counted from kHeadStart
constexpr std::size_t kHeadStart = 8;
constexpr std::size_t kSecondAreaLength = 36;  // u16
constexpr std::size_t kThirdAreaLength = 38;   // u16
constexpr std::size_t kRecordCount = 40;       // u16
constexpr std::size_t kFieldsEnd = 42;         // every field above lies before this
constexpr std::uint32_t kLargestEmptySize = 48;
}  // namespace StyleTable

}  // namespace cssfilter::ExportContainer
