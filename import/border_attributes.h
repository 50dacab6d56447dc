// The border longhands of a style, read side by side and combined into the
// paragraph border of the fixed part or the per-side borders of a frame.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "import/record_builder.h"

namespace cssfilter {

// Border style classes.
enum class BorderStyleClass : std::int32_t { NotGiven = 0, KeywordNone = 2, Single = 6, Double = 7 };

struct BorderReading {
    // Per side, in the order left, top, right, bottom.
    std::array<std::int32_t, 4> sideWidths{-1, -1, -1, -1};  // twips; -1 none
    std::array<std::uint32_t, 4> sideColors{};
    std::uint32_t sidesPresent = 0;  // 0x1 left, 0x2 top, 0x4 right, 0x8 bottom
    std::uint32_t colorsGiven = 0;   // 0x100 left, 0x200 top, 0x400 right, 0x800 bottom
    std::uint16_t lineFlags = 0;     // a borderFlags value
    std::int32_t lineWidth = 0;      // twips

    bool anySidePresent() const { return sidesPresent != 0; }
};

// Walks every border width, style and color declaration of the style in
// source order (a later one replaces an earlier one; an invalid colour is
// passed over and leaves an earlier valid one, see passed_over.h) and
// combines the sides that have both a width of 0 or more and a style.
BorderReading readBorders(RecordBuilder& record);

// thin 15, medium 30, thick 60; else the twips of an absolute length, 0 for
// em and percent, a negative value for a size keyword, -1 without a unit.
std::int32_t borderWidthOf(std::string_view value);

BorderStyleClass borderStyleClassOf(std::string_view value);

}  // namespace cssfilter
