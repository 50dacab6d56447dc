// Writes the exporter's style sheet as CSS text into the output sink:
//
//   <selector> {\r\n\t<property>: <value>;\r\n\t<property>: '<face>';\r\n}\r\n
//
// one rule after another in the order they were added, font-family values
// in single quotes, nothing before the first rule and no blank lines. The
// bytes are appended directly, not formatted, so no length limit applies.
#pragma once

#include "export/output_sink.h"
#include "model/stylesheet.h"

namespace cssfilter {

void writeStyleSheet(const Stylesheet& styleSheet, OutputSink& sink);

}  // namespace cssfilter
