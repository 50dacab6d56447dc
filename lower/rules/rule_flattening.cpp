#include "lower/rules/rule_flattening.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/ascii.h"
#include "lower/rules/layer_order.h"
#include "lower/rules/nesting.h"
#include "lower/syntax/css_parser.h"
#include "lower/syntax/parse_arena.h"

namespace cssfilter::lower {
namespace {

// At the top level a rule's prelude runs on over ";" and "}" and takes
// at-rules in: such a prelude is no selector, and written out as one it
// would read back as other rules (or, behind a leading U+FEFF that a reader
// takes for a byte-order mark, as an at-rule). The bytes tell at once that
// most preludes hold none of them: one byte search for each (find_first_of
// would search the three for every byte of the prelude).
bool mayHoldWhatNoSelectorHolds(std::string_view prelude) {
    return prelude.find('@') != std::string_view::npos || prelude.find(';') != std::string_view::npos ||
           prelude.find('}') != std::string_view::npos;
}

bool holdsWhatNoSelectorHolds(const Rule& rule) {
    if (!mayHoldWhatNoSelectorHolds(rule.preludeSource)) return false;
    for (const ComponentValue& value : rule.prelude()) {
        if (value.isToken(TokenKind::AtKeyword) || value.isToken(TokenKind::Semicolon) ||
            value.isToken(TokenKind::CloseCurly))
            return true;
    }
    return false;
}

std::string atRuleText(const Rule& rule) {
    std::string text(1, '@');
    text += rule.atName;
    if (!rule.preludeSource.empty()) {
        text += ' ';
        text += rule.preludeSource;
    }
    return text;
}

std::string_view mediumMismatch(const LoweringOptions& options) {
    return options.medium == Medium::Print ? "the query does not match print on this page"
                                           : "the query does not match screen on this page";
}

// Built by appending, which also keeps GCC 12's false -Wrestrict away.
std::string unreadAtRuleReason(std::string_view name) {
    std::string reason(1, '@');
    reason += lowerCopy(name);
    reason += " is not read by the filter";
    return reason;
}

// At most as many flat rules as the walk can make of a list of rules: in
// each block read (the blocks the reader passed over hold nothing), a rule
// for each run of declarations, at most one more than its nested rules.
// Counted first, so that the list is made once at its final size.
std::size_t flatRuleBoundOf(const Rules& rules) {
    std::size_t bound = 0;
    for (const Rule& rule : rules) {
        bound += std::min(rule.declarations.size(), rule.rules.size() + 1);
        if (!rule.rules.empty()) bound += flatRuleBoundOf(rule.rules);
    }
    return bound;
}

struct Context {
    // The full selectors of the enclosing style rule and their text; none
    // at the top level.
    bool inStyleRule = false;
    std::span<const std::string_view> parents;
    std::string_view parentText;
    LayerOrder::LayerId layer = LayerOrder::kUnlayered;
};

// Copies of text and lists in the memory that the flat rules own.
class FlatRuleMemory {
public:
    explicit FlatRuleMemory(std::pmr::memory_resource& memory) : memory_(memory) {}

    std::string_view keep(std::string_view text) { return keepText(memory_, text); }
    // Views of each selector of `list`, a kept text of selectors of these
    // lengths with ", " between them.
    std::span<const std::string_view> keepSelectorsOf(std::string_view list, const std::vector<std::size_t>& lengths) {
        if (lengths.empty()) return {};
        auto* views = static_cast<std::string_view*>(
            memory_.allocate(lengths.size() * sizeof(std::string_view), alignof(std::string_view)));
        std::size_t at = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            std::construct_at(views + i, list.substr(at, lengths[i]));
            at += lengths[i] + 2;  // ", "
        }
        return {views, lengths.size()};
    }

private:
    std::pmr::memory_resource& memory_;
};

class RuleFlattener {
public:
    RuleFlattener(AtRuleBlocks& blocks, std::vector<DroppedPiece>& dropped, FlatRules& flat)
        : options_(blocks.options()), blocks_(blocks), dropped_(dropped), memory_(*flat.memory) {}

    void walkTopLevel(const Rules& rules) {
        rules_.reserve(flatRuleBoundOf(rules));
        for (const Rule& rule : rules) walkRule(rule, Context{});
    }

    // The rules in the order of the cascade.
    std::vector<FlatRule> inCascadeOrder() {
        // Most sheets have no layered rules: their rules are in order already.
        if (layerOfRule_.empty()) return std::move(rules_);
        std::vector<std::size_t> rank = layers_.ranks();
        auto byRank = [&](LayerOrder::LayerId a, LayerOrder::LayerId b) { return rank[a] < rank[b]; };
        if (std::is_sorted(layerOfRule_.begin(), layerOfRule_.end(), byRank)) return std::move(rules_);
        std::vector<std::size_t> order(rules_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return byRank(layerOfRule_[a], layerOfRule_[b]); });
        std::vector<FlatRule> sorted;
        sorted.reserve(order.size());
        for (std::size_t i : order) sorted.push_back(rules_[i]);
        return sorted;
    }

private:
    bool listsDropped() const { return options_.listsDropped; }

    // The selectors that the parser noted, in the parse's memory, which
    // outlives the flat rules: shown, not copied.
    static std::span<const std::string_view> selectorsOfTopLevel(const Rule& rule) {
        if (rule.selectorTexts.empty()) return {&rule.preludeSource, 1};
        return rule.selectorTexts;
    }

    void drop(SourcePosition position, std::string_view what, std::string_view reason) {
        if (listsDropped()) dropped_.push_back({position, std::string(what), std::string(reason)});
    }
    void dropAtRule(const Rule& rule, std::string_view reason) {
        if (listsDropped()) dropped_.push_back({rule.position, atRuleText(rule), std::string(reason)});
    }

    void walkRule(const Rule& rule, const Context& context) {
        if (rule.kind == Rule::Kind::Qualified) {
            walkStyleRule(rule, context);
        } else {
            walkAtRule(rule, context);
        }
    }

    void walkStyleRule(const Rule& rule, const Context& context) {
        Context inner = context;
        inner.inStyleRule = true;
        if (!context.inStyleRule) {
            if (rule.preludeSource.empty()) {
                drop(rule.position, "{ … }", "a rule without a selector");
                return;
            }
            if (holdsWhatNoSelectorHolds(rule)) {
                if (listsDropped())
                    drop(rule.position, std::string(rule.preludeSource) + " { … }",
                         "a selector with an at-rule, \";\" or \"}\" in it");
                return;
            }
            inner.parentText = rule.preludeSource;
            inner.parents = selectorsOfTopLevel(rule);
        } else {
            const NestedSelectors& nested = nesting_.nest(context.parents, rule.prelude());
            if (!nested.failure.empty()) {
                if (listsDropped()) drop(rule.position, std::string(rule.preludeSource) + " { … }", nested.failure);
                return;
            }
            inner.parentText = memory_.keep(nested.text);
            inner.parents = memory_.keepSelectorsOf(inner.parentText, nested.lengths);
        }
        walkBlock(rule, inner);
    }

    // The declarations and nested rules of a block, whose declarations apply
    // to the context's selectors (at the top level, to nothing).
    void walkBlock(const Rule& rule, const Context& context) {
        const std::span<const Declaration> declarations = rule.declarations;
        // Most blocks hold no nested rule: their declarations are one run.
        if (rule.rules.empty() && context.inStyleRule) {
            if (!declarations.empty()) addRule(context, declarations);
            return;
        }
        std::size_t declaration = 0;
        std::size_t nested = 0;
        std::size_t runStart = 0;  // of the declarations since the last nested rule
        auto endRun = [&] {
            if (declaration > runStart) addRule(context, declarations.subspan(runStart, declaration - runStart));
        };
        for (BlockItem item : rule.order) {
            if (item == BlockItem::Declaration) {
                const Declaration& d = declarations[declaration++];
                if (!context.inStyleRule) drop(d.position, d.source, "a declaration outside any style rule");
            } else {
                if (context.inStyleRule) endRun();
                walkRule(rule.rules[nested++], context);
                runStart = declaration;
            }
        }
        if (context.inStyleRule) endRun();
    }

    // A flat rule of the context's selectors and a run of declarations.
    void addRule(const Context& context, std::span<const Declaration> run) {
        const LayerOrder::LayerId layer = context.layer;
        if (layer != LayerOrder::kUnlayered && layerOfRule_.empty()) {
            layerOfRule_.reserve(rules_.capacity());
            layerOfRule_.assign(rules_.size(), LayerOrder::kUnlayered);
        }
        if (layer != LayerOrder::kUnlayered || !layerOfRule_.empty()) layerOfRule_.push_back(layer);
        rules_.push_back(FlatRule{context.parentText, context.parents, DeclarationRun(run.data(), run.size())});
    }

    void walkAtRule(const Rule& rule, const Context& context) {
        const std::string_view name = rule.atName;
        if (!name.empty() && name[0] == '-') {
            dropAtRule(rule, "a vendor-prefixed at-rule");
        } else if (equalsIgnoringCase(name, "media")) {
            if (!rule.hasBlock) {
                dropAtRule(rule, "@media without a block");
            } else if (blocks_.mediaMatches(rule)) {
                unwrap(rule, context);
            } else {
                dropAtRule(rule, mediumMismatch(options_));
            }
        } else if (equalsIgnoringCase(name, "supports")) {
            if (rule.hasBlock && blocks_.supportsHolds(rule)) {
                unwrap(rule, context);
            } else {
                dropAtRule(rule, "the condition asks for what the filter does not read");
            }
        } else if (equalsIgnoringCase(name, "layer")) {
            walkLayer(rule, context);
        } else if (listsDropped()) {
            dropAtRule(rule, unreadAtRuleReason(name));
        }
    }

    // The contents of a conditional or layer block, in place. In a style
    // rule, its declarations apply to the rule's selectors joined as a list.
    void unwrap(const Rule& rule, const Context& context) {
        if (!context.inStyleRule) {
            walkBlock(rule, context);
            return;
        }
        Context inner = context;
        if (!isListOf(context.parentText, context.parents)) {
            joined_.clear();
            appendJoined(joined_, context.parents);
            inner.parentText = memory_.keep(joined_);
        }
        walkBlock(rule, inner);
    }

    void walkLayer(const Rule& rule, const Context& context) {
        std::vector<std::string_view> names = selectorsOf(rule.prelude());
        if (!rule.hasBlock) {
            for (std::string_view layerName : names) layers_.layer(context.layer, withoutWhitespace(layerName));
            return;
        }
        if (names.size() > 1) {
            dropAtRule(rule, "a layer block with more than one name");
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
    AtRuleBlocks& blocks_;
    std::vector<DroppedPiece>& dropped_;
    FlatRuleMemory memory_;
    SelectorNesting nesting_;
    std::string joined_;  // selectors joined as a list, before they are kept
    LayerOrder layers_;
    // The rules as the walk makes them, and beside each its layer (none
    // until a rule is in a layer: most sheets have none).
    std::vector<FlatRule> rules_;
    std::vector<LayerOrder::LayerId> layerOfRule_;
};

}  // namespace

FlatRules flattenRules(const Rules& rules, AtRuleBlocks& blocks, std::vector<DroppedPiece>& dropped) {
    FlatRules flat;
    RuleFlattener flattener(blocks, dropped, flat);
    flattener.walkTopLevel(rules);
    flat.rules = flattener.inCascadeOrder();
    return flat;
}

FlatRules flattenRules(const Rules& rules, const LoweringOptions& options, const DeclarationTest& readsDeclaration,
                       std::vector<DroppedPiece>& dropped) {
    AtRuleBlocks blocks(options, readsDeclaration);
    return flattenRules(rules, blocks, dropped);
}

}  // namespace cssfilter::lower
