// The list numbering of a style, from list-style-type.
#pragma once

#include "import/record_builder.h"

namespace cssfilter {

// Nothing without a list-style-type keyword. none gives "no numbering";
// disc, circle and square a bullet character; the alphabetic and Roman
// keywords their numbering; every other keyword decimal numbers.
void writeList(RecordBuilder& record);

}  // namespace cssfilter
