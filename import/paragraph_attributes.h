// The paragraph fields of a style record: alignment, keep and break flags,
// line spacing, first-line indent, the paragraph border and the margins.
// Measures stored in the fixed part keep the low 16 bits of their 32-bit
// twips; attribute records carry the full 32 bits.
#pragma once

#include "import/record_builder.h"

namespace cssfilter {

// Also writes, when the record has no frame, the text-indent, border and box
// attribute records; always ends with float and white-space.
void writeParagraph(RecordBuilder& record);

// Margin records left, top, right, bottom (absolute lengths only), and the
// indents and paragraph spacing they give.
void writeMargins(RecordBuilder& record);

}  // namespace cssfilter
