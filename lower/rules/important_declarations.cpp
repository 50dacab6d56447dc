#include "lower/rules/important_declarations.h"

#include <algorithm>

namespace cssfilter::lower {

ImportantDeclarations::Properties* ImportantDeclarations::propertiesOf(std::string_view selectorText, bool makes) {
    const bool sameView = hasLast_ && selectorText.data() == lastSelector_.data() &&
                          selectorText.size() == lastSelector_.size();
    if (!sameView) {
        auto found = bySelector_.find(selectorText);
        lastSelector_ = selectorText;
        lastProperties_ = found == bySelector_.end() ? nullptr : &found->second;
        hasLast_ = true;
    }
    if (lastProperties_ == nullptr && makes) lastProperties_ = &bySelector_[selectorText];
    return lastProperties_;
}

bool ImportantDeclarations::keeps(std::string_view selectorText, const LoweredDeclaration& declaration) {
    if (bySelector_.empty() && !declaration.important) return true;
    Properties* properties = propertiesOf(selectorText, declaration.important);
    if (properties == nullptr) return true;
    const bool known = std::find(properties->begin(), properties->end(), declaration.property) != properties->end();
    if (declaration.important && !known) properties->emplace_back(declaration.property);
    return declaration.important || !known;
}

}  // namespace cssfilter::lower
