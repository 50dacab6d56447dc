#include "lower/rules/component_cursor.h"

namespace cssfilter::lower {

std::vector<ComponentValues> splitAtCommas(const ComponentValues& values) {
    std::vector<ComponentValues> items(1);
    for (const ComponentValue& value : values) {
        if (value.isToken(TokenKind::Comma)) {
            items.emplace_back();
        } else {
            items.back().push_back(value);
        }
    }
    return items;
}

}  // namespace cssfilter::lower
