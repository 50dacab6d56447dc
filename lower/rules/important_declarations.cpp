#include "lower/rules/important_declarations.h"

#include <functional>

namespace cssfilter::lower {

std::size_t ImportantDeclarations::KeyHash::operator()(const Key& key) const noexcept {
    const std::hash<std::string_view> hash;
    return hash(key.first) * 31 + hash(key.second);
}

bool ImportantDeclarations::keeps(std::string_view selectorText, const LoweredDeclaration& declaration) {
    const Key key{selectorText, declaration.property};
    if (!declaration.important) return important_.empty() || !important_.contains(key);
    if (!important_.contains(key)) important_.insert({selectorText, properties_.emplace_back(declaration.property)});
    return true;
}

}  // namespace cssfilter::lower
