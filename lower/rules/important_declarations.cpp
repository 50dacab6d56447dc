#include "lower/rules/important_declarations.h"

namespace cssfilter::lower {

bool ImportantDeclarations::keeps(const std::string& selectorText, const LoweredDeclaration& declaration) {
    std::pair<std::string, std::string> key{selectorText, declaration.property};
    if (declaration.important) {
        important_.insert(std::move(key));
        return true;
    }
    return important_.count(key) == 0;
}

}  // namespace cssfilter::lower
