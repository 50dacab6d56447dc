/*
 * Decides, declaration by declaration, whether an earlier !important one overrides it. Each
 * selector text has a list of the properties given !important, and the entry last looked up is
 * remembered between calls.
 */
#include "lower/rules/important_declarations.h"

#include <algorithm>

namespace cssfilter::lower {

ImportantDeclarations::Properties* ImportantDeclarations::propertiesOf(std::string_view selectorText, bool makes) {
    // Compares address and length, not characters; equal text at another address just costs a
    // look-up.
    const bool sameView = hasLast_ && selectorText.data() == lastSelector_.data() &&
                          selectorText.size() == lastSelector_.size();
    if (!sameView) {
        lastSelector_ = selectorText;
        hasLast_ = true;
        // One look-up either way: the entry made where one is wanted.
        if (makes) {
            lastProperties_ = &bySelector_.try_emplace(selectorText).first->second;
        } else {
            auto found = bySelector_.find(selectorText);
            lastProperties_ = found == bySelector_.end() ? nullptr : &found->second;
        }
    }
    // The remembered entry may be null from an earlier question without !important; the first
    // !important one for the same view makes it here.
    if (lastProperties_ == nullptr && makes) lastProperties_ = &bySelector_.try_emplace(selectorText).first->second;
    return lastProperties_;
}

bool ImportantDeclarations::keeps(std::string_view selectorText, const LoweredDeclaration& declaration) {
    // Before the first !important nothing can be overridden, so no look-up is needed.
    if (bySelector_.empty() && !declaration.important) return true;
    Properties* properties = propertiesOf(selectorText, declaration.important);
    if (properties == nullptr) return true;
    const bool known = std::find(properties->begin(), properties->end(), declaration.property) != properties->end();
    // The property is a name of the lowering's tables: kept as the view.
    if (declaration.important && !known) properties->push_back(declaration.property);
    return declaration.important || !known;
}

}  // namespace cssfilter::lower
