// The process-wide table of CSS colour names: the 147 named colours of CSS
// and the 26 system colour names, whose values are sampled from the system
// once, when the library loads. Read-only between load and unload.
#pragma once

#include <span>
#include <string_view>

namespace cssfilter {

void buildNamedColors();
void destroyNamedColors();

// The seven-character "#rrggbb" text (lower-case hex) of a lower-case colour
// name, or an empty view when the name is not in the table.
std::string_view lookupNamedColor(std::string_view lowerCaseName);

// The names of the table, in ASCII order, for the reference of the CSS the
// filter reads: the CSS names with their values, and the system colour
// names with the GetSysColor index that each one samples at load.
struct NamedColor {
    std::string_view name;
    std::string_view value;  // "#rrggbb"
};
struct SystemColor {
    std::string_view name;
    int index;  // of GetSysColor
};
std::span<const NamedColor> cssColorNames();
std::span<const SystemColor> systemColorNames();

}  // namespace cssfilter
