/*
 * Cuts a list of component values into views at its top-level commas, copying no value.
 */
#include "lower/rules/component_cursor.h"

namespace cssfilter::lower {

void splitAtCommas(std::span<const ComponentValue> values, std::vector<std::span<const ComponentValue>>& items) {
    items.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].isToken(TokenKind::Comma)) continue;
        items.push_back(values.subspan(start, i - start));
        start = i + 1;
    }
    // The last item has no comma behind it, so an empty list still gives one item, an empty one.
    items.push_back(values.subspan(start));
}

std::vector<std::span<const ComponentValue>> splitAtCommas(std::span<const ComponentValue> values) {
    std::vector<std::span<const ComponentValue>> items;
    splitAtCommas(values, items);
    return items;
}

}  // namespace cssfilter::lower
