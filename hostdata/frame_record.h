// The 84-byte frame of a table-like style. It follows the head of a display
// attribute record whose attrSize is 100. Sides are always in the order
// left, top, right, bottom.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cssfilter::FrameRecord {

constexpr std::size_t kBytes = 84;

constexpr std::size_t kBorderWidths = 0;    // 4 x u16 twips
constexpr std::size_t kPadding = 8;         // 4 x u16 twips
constexpr std::size_t kFrameBackColor = 16;  // u32 COLORREF
constexpr std::size_t kVerticalAlign = 20;  // u8: 0 top, 1 middle, 2 bottom
constexpr std::size_t kBorderColors = 32;   // 4 x u32 COLORREF
constexpr std::size_t kFrameMask = 80;      // u32

enum Side : std::size_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

// Import defaults.
constexpr std::uint16_t kDefaultPadding[4] = {30, 0, 30, 0};
constexpr std::uint32_t kDefaultBackColor = 0x50000000;

// frameMask bits.
namespace FrameMask {
constexpr std::uint32_t BorderLeft = 0x1;
constexpr std::uint32_t BorderTop = 0x2;
constexpr std::uint32_t BorderRight = 0x4;
constexpr std::uint32_t BorderBottom = 0x8;
constexpr std::uint32_t PaddingLeft = 0x10;
constexpr std::uint32_t PaddingTop = 0x20;
constexpr std::uint32_t PaddingRight = 0x40;
constexpr std::uint32_t PaddingBottom = 0x80;
constexpr std::uint32_t ColorLeft = 0x100;
constexpr std::uint32_t ColorTop = 0x200;
constexpr std::uint32_t ColorRight = 0x400;
constexpr std::uint32_t ColorBottom = 0x800;
constexpr std::uint32_t BackColor = 0x1000;
constexpr std::uint32_t VerticalAlign = 0x2000;
}  // namespace FrameMask

}  // namespace cssfilter::FrameRecord
