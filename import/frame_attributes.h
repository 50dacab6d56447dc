// The FrameRecord of a table-like style: per-side borders and padding,
// background and vertical alignment, followed by the box records (margins,
// width, height, position, offsets, float).
#pragma once

#include "import/record_builder.h"

namespace cssfilter {

// Appends the 84 frame bytes right behind the display attribute head, then
// the box records.
void writeFrame(RecordBuilder& record);

}  // namespace cssfilter
