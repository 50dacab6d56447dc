// The character fields of a style record: face name, size, weight, italic,
// underline and strike-out, text and background colours, and the opacity of
// an rgba() background.
#pragma once

#include "import/record_builder.h"

namespace cssfilter {

void writeCharacter(RecordBuilder& record);

}  // namespace cssfilter
