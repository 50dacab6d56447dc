#include "lower/rules/rule_flattening.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"
#include "lower/rules/layer_order.h"
#include "lower/rules/media_query.h"
#include "lower/rules/nesting.h"
#include "lower/syntax/css_parser.h"

namespace cssfilter::lower {
namespace {

std::string atRuleText(const Rule& rule) {
    std::string text(1, '@');
    text += rule.atName;
    if (!rule.preludeSource.empty()) {
        text += ' ';
        text += rule.preludeSource;
    }
    return text;
}

std::string mediumText(const LoweringOptions& options) {
    return options.medium == Medium::Print ? "print" : "screen";
}

struct Context {
    // The full selectors of the enclosing style rule; none at the top level.
    const std::vector<std::string>* parents = nullptr;
    LayerOrder::LayerId layer = LayerOrder::kUnlayered;
};

class RuleFlattener {
public:
    RuleFlattener(const LoweringOptions& options, const DeclarationTest& readsDeclaration,
                  std::vector<DroppedPiece>& dropped)
        : options_(options), readsDeclaration_(readsDeclaration), dropped_(dropped) {}

    void walkRules(const Rules& rules, const Context& context) {
        for (const Rule& rule : rules) {
            if (rule.kind == Rule::Kind::Qualified) {
                walkStyleRule(rule, context);
            } else {
                walkAtRule(rule, context);
            }
        }
    }

    std::vector<FlatRule> inCascadeOrder() {
        std::vector<std::size_t> rank = layers_.ranks();
        auto byRank = [&](const Placed& a, const Placed& b) { return rank[a.layer] < rank[b.layer]; };
        // Most sheets have no layers: their rules are in order already.
        if (!std::is_sorted(placed_.begin(), placed_.end(), byRank))
            std::stable_sort(placed_.begin(), placed_.end(), byRank);
        std::vector<FlatRule> rules;
        rules.reserve(placed_.size());
        for (Placed& placed : placed_) rules.push_back(std::move(placed.rule));
        return rules;
    }

private:
    struct Placed {
        FlatRule rule;
        LayerOrder::LayerId layer;
    };

    void drop(SourcePosition position, std::string what, std::string reason) {
        dropped_.push_back({position, std::move(what), std::move(reason)});
    }

    void walkStyleRule(const Rule& rule, const Context& context) {
        std::vector<std::string> selectors;
        std::string text;
        if (context.parents == nullptr) {
            if (rule.preludeSource.empty()) {
                drop(rule.position, "{ … }", "a rule without a selector");
                return;
            }
            text = std::string(rule.preludeSource);
            for (std::string_view selector : selectorTextsOf(rule)) selectors.emplace_back(selector);
        } else {
            NestedSelectors nested = nestSelectors(*context.parents, rule.prelude());
            if (!nested.failure.empty()) {
                drop(rule.position, std::string(rule.preludeSource) + " { … }", nested.failure);
                return;
            }
            selectors = std::move(nested.selectors);
            text = joinSelectors(selectors);
        }
        Context inner{&selectors, context.layer};
        walkBlock(rule, text, inner);
    }

    // The declarations and nested rules of a block whose declarations apply
    // to `selectorText` (empty at the top level, where they apply to nothing).
    void walkBlock(const Rule& rule, const std::string& selectorText, const Context& context) {
        static const std::vector<std::string> kNoSelectors;
        const std::vector<std::string>& selectors = context.parents == nullptr ? kNoSelectors : *context.parents;
        std::size_t declaration = 0;
        std::size_t nested = 0;
        std::optional<std::size_t> open;  // the index in placed_ of the rule taking declarations
        auto openRule = [&](SourcePosition position) {
            placed_.push_back({FlatRule{selectorText, selectors, {}, position}, context.layer});
            open = placed_.size() - 1;
        };
        for (BlockItem item : rule.order) {
            if (item == BlockItem::Declaration) {
                const Declaration& d = rule.declarations[declaration++];
                if (context.parents == nullptr) {
                    drop(d.position, std::string(d.source), "a declaration outside any style rule");
                    continue;
                }
                if (!open) openRule(d.position);
                placed_[*open].rule.declarations.push_back(&d);
            } else {
                open.reset();
                const Rule& child = rule.rules[nested++];
                if (child.kind == Rule::Kind::Qualified) {
                    walkStyleRule(child, context);
                } else {
                    walkAtRule(child, context);
                }
            }
        }
    }

    // The contents of a conditional or layer block, in place.
    void unwrap(const Rule& rule, const Context& context) {
        std::string selectorText = context.parents == nullptr ? std::string() : joinSelectors(*context.parents);
        walkBlock(rule, selectorText, context);
    }

    void walkAtRule(const Rule& rule, const Context& context) {
        std::string name(rule.atName);
        for (char& c : name) c = toLowerAscii(c);
        if (name.rfind('-', 0) == 0) {
            drop(rule.position, atRuleText(rule), "a vendor-prefixed at-rule");
        } else if (name == "media") {
            if (!rule.hasBlock) {
                drop(rule.position, atRuleText(rule), "@media without a block");
            } else if (mediaQueryListMatches(rule.prelude(), options_)) {
                unwrap(rule, context);
            } else {
                drop(rule.position, atRuleText(rule),
                     "the query does not match " + mediumText(options_) + " on this page");
            }
        } else if (name == "supports") {
            if (rule.hasBlock && supportsConditionHolds(rule.prelude(), readsDeclaration_)) {
                unwrap(rule, context);
            } else {
                drop(rule.position, atRuleText(rule), "the condition asks for what the filter does not read");
            }
        } else if (name == "layer") {
            walkLayer(rule, context);
        } else {
            drop(rule.position, atRuleText(rule), "@" + name + " is not read by the filter");
        }
    }

    void walkLayer(const Rule& rule, const Context& context) {
        std::vector<std::string_view> names = selectorsOf(rule.prelude());
        if (!rule.hasBlock) {
            for (std::string_view layerName : names) layers_.layer(context.layer, withoutWhitespace(layerName));
            return;
        }
        if (names.size() > 1) {
            drop(rule.position, atRuleText(rule), "a layer block with more than one name");
            return;
        }
        Context inner = context;
        inner.layer = rule.preludeSource.empty() ? layers_.anonymousLayer(context.layer)
                                                 : layers_.layer(context.layer, withoutWhitespace(rule.preludeSource));
        unwrap(rule, inner);
    }

    // "a . b" is the layer "a.b".
    std::string withoutWhitespace(std::string_view name) {
        std::string out;
        for (char c : name)
            if (!isWhiteSpace(c)) out += c;
        return out;
    }

    const LoweringOptions& options_;
    const DeclarationTest& readsDeclaration_;
    std::vector<DroppedPiece>& dropped_;
    LayerOrder layers_;
    std::vector<Placed> placed_;
};

}  // namespace

bool readsAtRuleBlock(const Rule& atRule, const LoweringOptions& options, const DeclarationTest& readsDeclaration) {
    if (equalsIgnoringCase(atRule.atName, "media")) return mediaQueryListMatches(atRule.prelude(), options);
    if (equalsIgnoringCase(atRule.atName, "supports")) return supportsConditionHolds(atRule.prelude(), readsDeclaration);
    return equalsIgnoringCase(atRule.atName, "layer");
}

std::vector<FlatRule> flattenRules(const Rules& rules, const LoweringOptions& options,
                                   const DeclarationTest& readsDeclaration, std::vector<DroppedPiece>& dropped) {
    RuleFlattener flattener(options, readsDeclaration, dropped);
    flattener.walkRules(rules, Context{});
    return flattener.inCascadeOrder();
}

}  // namespace cssfilter::lower
