/*
 * Builds the tables in a fixed order at load and destroys them in the reverse order.
 */
#include "filter/load_time_tables.h"

#include "values/font_family_map.h"
#include "values/named_colors.h"

namespace cssfilter {

void buildLoadTimeTables() {
    buildNamedColors();
    buildFontFamilyMap();
}

void destroyLoadTimeTables() {
    destroyFontFamilyMap();
    destroyNamedColors();
}

}  // namespace cssfilter
