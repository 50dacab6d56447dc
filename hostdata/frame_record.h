// The 84-byte frame of a table-like style. It follows the head of a display
// attribute record whose attrSize is 100. Sides are always in the order
// left, top, right, bottom.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/little_endian.h"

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

namespace cssfilter {

// The 84 bytes of a frame, field by field; sides left, top, right, bottom.
struct FrameFields {
    std::array<std::uint16_t, 4> borderWidths{};
    std::array<std::uint16_t, 4> padding{};
    std::uint32_t frameBackColor = 0;
    std::uint8_t verticalAlign = 0;
    std::array<std::uint32_t, 4> borderColors{};
    std::uint32_t frameMask = 0;

    bool operator==(const FrameFields&) const = default;
};

// What the importer starts a frame with: the default padding and no
// background.
FrameFields frameImportDefaults();

// The frame at `at`; raises FilterError::BadInput when its 84 bytes run
// past the end of `bytes`.
FrameFields readFrameRecord(ConstBytes bytes, std::size_t at);

// All 84 bytes, reserved ones zero; `out` must hold them.
void writeFrameRecord(const FrameFields& fields, MutableBytes out);

}  // namespace cssfilter
