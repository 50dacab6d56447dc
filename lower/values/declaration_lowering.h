// Lowering one declaration: custom properties substituted, units and
// functions the filter does not read turned into ones it does, logical
// properties made physical. A declaration lowers to none (dropped, with the
// reason), one, or several (a logical shorthand, `inset`).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lower/lowering_options.h"
#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

class CustomProperties;  // lower/values/custom_properties.h

struct LoweredDeclaration {
    // Lower case; a name of the lowering's own tables (or a fixed text of
    // it), so it lives as long as the program and is no copy.
    std::string_view property;
    std::string value;     // CSS2 text the filter reads
    bool important = false;
    SourcePosition position;
};

struct DroppedPiece {
    SourcePosition position;
    std::string what;    // the declaration as written, e.g. "width: 50vmax"
    std::string reason;  // e.g. "vmax has no size on a printed page"
};

// What the lowering works out from the rule's own color and font-size at
// their first use, and keeps for the rule's other declarations.
struct RuleDerivedValues {
    bool colorDone = false;
    std::optional<std::string> color;  // lowered; none when it has no colour
    std::string colorFailure;
    bool fontSizeDone = false;
    std::optional<double> fontSizePt;  // where it is an absolute length
};

// The custom properties in scope for a rule of these selectors.
class CustomPropertyScopeSource {
public:
    virtual const CustomProperties& scopeFor(std::span<const std::string_view> selectors) const = 0;

protected:
    ~CustomPropertyScopeSource() = default;
};

// What a declaration may refer to besides its own value. One context serves
// the declarations of one rule.
struct DeclarationContext {
    DeclarationContext(const LoweringOptions& loweringOptions, const CustomProperties& scope,
                       const ComponentValues* color = nullptr, double rootFontSize = 12,
                       const ComponentValues* fontSize = nullptr)
        : options(loweringOptions),
          customPropertyScope(&scope),
          ruleColor(color),
          rootFontSizePt(rootFontSize),
          ruleFontSize(fontSize) {}

    // The rule's own `color` and `font-size` as declarations, whose values
    // are built only if a declaration of the rule asks for them (most never
    // do); they stand in for `ruleColor` and `ruleFontSize` where those are
    // null. Its custom properties are found by its selectors only if a
    // declaration refers to one: a rule without var() needs none.
    static DeclarationContext forRule(const LoweringOptions& loweringOptions, const CustomPropertyScopeSource& scopes,
                                      std::span<const std::string_view> selectors, const Declaration* color,
                                      double rootFontSize, const Declaration* fontSize) {
        DeclarationContext context(loweringOptions, scopes, selectors, rootFontSize);
        context.ruleColorDeclaration = color;
        context.ruleFontSizeDeclaration = fontSize;
        return context;
    }

    // Those in scope for the rule.
    const CustomProperties& customProperties() const {
        if (customPropertyScope == nullptr) customPropertyScope = &scopeSource->scopeFor(ruleSelectors);
        return *customPropertyScope;
    }

    const ComponentValues* ruleColorValue() const {
        return ruleColor != nullptr || ruleColorDeclaration == nullptr ? ruleColor : &ruleColorDeclaration->value();
    }
    const ComponentValues* ruleFontSizeValue() const {
        return ruleFontSize != nullptr || ruleFontSizeDeclaration == nullptr ? ruleFontSize
                                                                              : &ruleFontSizeDeclaration->value();
    }

    const LoweringOptions& options;
    // The custom properties in scope for the rule, or where they are found
    // at the first ask; read through customProperties().
    mutable const CustomProperties* customPropertyScope;
    const CustomPropertyScopeSource* scopeSource = nullptr;
    std::span<const std::string_view> ruleSelectors;
    const ComponentValues* ruleColor;          // the rule's own `color`, for currentcolor
    double rootFontSizePt;                     // resolved by the driver
    // The rule's own `font-size`: where it is absolute, a math function may
    // add ems to lengths (calc(1.5em + 2px)) in the rule's other properties.
    const ComponentValues* ruleFontSize;
    const Declaration* ruleColorDeclaration = nullptr;
    const Declaration* ruleFontSizeDeclaration = nullptr;
    // A cache of this one context: it changes nothing the lowering gives.
    mutable RuleDerivedValues derived;

private:
    DeclarationContext(const LoweringOptions& loweringOptions, const CustomPropertyScopeSource& scopes,
                       std::span<const std::string_view> selectors, double rootFontSize)
        : options(loweringOptions),
          customPropertyScope(nullptr),
          scopeSource(&scopes),
          ruleSelectors(selectors),
          ruleColor(nullptr),
          rootFontSizePt(rootFontSize),
          ruleFontSize(nullptr) {}
};

// Appends the declarations `declaration` lowers to; appends a DroppedPiece
// for what it drops (where the options list drops). Custom property declarations ("--x") lower to nothing
// and are not reported: the driver collects them first.
void lowerDeclaration(const Declaration& declaration, const DeclarationContext& context,
                      std::vector<LoweredDeclaration>& out, std::vector<DroppedPiece>& dropped);

}  // namespace cssfilter::lower
