// The process-wide table of CSS colour names: the 147 named colours of CSS
// and the 26 system colour names, whose values are sampled from the system
// once, when the library loads. Read-only between load and unload.
#pragma once

#include <string_view>

namespace cssfilter {

void buildNamedColors();
void destroyNamedColors();

// The seven-character "#rrggbb" text (lower-case hex) of a lower-case colour
// name, or an empty view when the name is not in the table.
std::string_view lookupNamedColor(std::string_view lowerCaseName);

}  // namespace cssfilter
