#include "lower/rules/custom_property_scopes.h"

#include "base/ascii.h"

namespace cssfilter::lower {

bool selectsTheRoot(std::span<const std::string_view> selectors) {
    for (std::string_view selector : selectors)
        if (selector == ":root" || selector == "*" || equalsIgnoringCase(selector, "html")) return true;
    return false;
}

CustomPropertyScopes::CustomPropertyScopes(const std::vector<FlatRule>& rules) {
    std::vector<CustomProperties*> scopes;
    for (const FlatRule& rule : rules) {
        scopes.clear();
        for (const Declaration* declaration : rule.declarations) {
            if (declaration->name.rfind("--", 0) != 0) continue;
            if (scopes.empty()) {
                if (selectsTheRoot(rule.selectors)) {
                    scopes.push_back(&root_);
                } else {
                    for (std::string_view selector : rule.selectors)
                        scopes.push_back(&bySelector_.try_emplace(selector, &root_).first->second);
                }
            }
            for (CustomProperties* scope : scopes) scope->declareWithoutCopy(declaration->name, declaration->lazyValue);
        }
    }
}

const CustomProperties& CustomPropertyScopes::scopeFor(std::span<const std::string_view> selectors) const {
    if (bySelector_.empty()) return root_;
    for (std::string_view selector : selectors) {
        auto found = bySelector_.find(selector);
        if (found != bySelector_.end()) return found->second;
    }
    return root_;
}

}  // namespace cssfilter::lower
