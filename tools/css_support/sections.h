// The sections of the CSS reference, each written from the filter's own
// tables and from what the filter does with the examples.
#pragma once

#include <ostream>

namespace cssfilter::css_support {

// Every property: what the reader keeps of it (reader_reference.cpp).
void writeProperties(std::ostream& out);
// What the reader stores for the shorthands' examples.
void writeShorthands(std::ostream& out);
// Lengths, numbers, colours and font families (value_reference.cpp).
void writeLengths(std::ostream& out);
void writeNumbers(std::ostream& out);
void writeColours(std::ostream& out);
void writeFonts(std::ostream& out);
// What import keeps of each property (import_reference.cpp).
void writeImport(std::ostream& out);
// What export writes for each field (export_reference.cpp).
void writeExport(std::ostream& out);

}  // namespace cssfilter::css_support
