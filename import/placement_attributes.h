// Attribute records that place a style's box and control its pages: width,
// height, positioning scheme, offsets, float, page breaks, stacking order,
// opacity and writing direction.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "import/record_builder.h"

namespace cssfilter {

// A measure for width, height and the offsets: an absolute length in twips
// (code 4), em in hundredths (1), percent (5).
struct Measure {
    std::uint32_t code;
    std::int32_t value;
};
std::optional<Measure> measureOf(std::string_view text);

// The opacity byte of a value: the leading number clamped to 0..1 (NaN and
// anything not above 0 give 0), times 255, rounded half away from zero.
std::uint8_t opacityByte(std::string_view text);

void writeWidth(RecordBuilder& record);
void writeHeight(RecordBuilder& record);
void writePosition(RecordBuilder& record);
void writeOffsets(RecordBuilder& record);
void writeFloat(RecordBuilder& record);
void writePageBreaks(RecordBuilder& record);
// Stacking order, opacity, direction.
void writeExtras(RecordBuilder& record);

}  // namespace cssfilter
