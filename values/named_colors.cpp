// Placeholder until the colour table lands.
#include "values/named_colors.h"

namespace cssfilter {
void buildNamedColors() {}
void destroyNamedColors() {}
std::string_view lookupNamedColor(std::string_view) { return {}; }
}  // namespace cssfilter
