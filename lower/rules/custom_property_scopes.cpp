#include "lower/rules/custom_property_scopes.h"

#include "base/ascii.h"

namespace cssfilter::lower {

bool selectsTheRoot(const std::vector<std::string>& selectors) {
    for (const std::string& selector : selectors)
        if (selector == ":root" || selector == "*" || lowerCopy(selector) == "html") return true;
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
                    for (const std::string& selector : rule.selectors) {
                        auto& owned = bySelector_[selector];
                        if (!owned) owned = std::make_unique<CustomProperties>(&root_);
                        scopes.push_back(owned.get());
                    }
                }
            }
            for (CustomProperties* scope : scopes) scope->declareWithoutCopy(declaration->name, declaration->value());
        }
    }
}

const CustomProperties& CustomPropertyScopes::scopeFor(const std::vector<std::string>& selectors) const {
    for (const std::string& selector : selectors) {
        auto found = bySelector_.find(selector);
        if (found != bySelector_.end()) return *found->second;
    }
    return root_;
}

}  // namespace cssfilter::lower
