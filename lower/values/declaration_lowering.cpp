#include "lower/values/declaration_lowering.h"

#include <optional>

#include "base/ascii.h"
#include "lower/values/custom_properties.h"
#include "lower/values/drop_reason.h"
#include "lower/values/math_functions.h"
#include "lower/values/property_table.h"
#include "lower/values/substituted_values.h"
#include "lower/values/value_tokens.h"
#include "lower/values/value_words.h"

namespace cssfilter::lower {
namespace {

// The value as written: from its first component's first byte to its last
// component's last byte.
std::string_view valueSource(const ComponentValues& value) {
    if (value.empty()) return {};
    const char* first = value.front().source.data();
    const std::string_view last = value.back().source;
    if (first == nullptr || last.data() < first) return {};
    return {first, static_cast<std::size_t>(last.data() + last.size() - first)};
}

bool isBorderStyleKeyword(std::string_view word) {
    for (std::string_view style : {"none", "hidden", "dotted", "dashed", "solid", "double", "groove", "ridge",
                                   "inset", "outset"}) {
        if (equalsIgnoringCase(word, style)) return true;
    }
    return false;
}

bool isGlobalKeywordThatResets(const LoweredValue& value) {
    if (!value.isOneWord()) return false;
    const std::string_view word = value.text;
    return equalsIgnoringCase(word, "initial") || equalsIgnoringCase(word, "unset") ||
           equalsIgnoringCase(word, "revert") || equalsIgnoringCase(word, "revert-layer");
}

bool isCustomPropertyName(std::string_view name) { return name.substr(0, 2) == "--"; }

// The property the filter reads for a declaration of `name` (any letter
// case; not a custom property), or why it reads none.
struct ReadProperty {
    enum class Unread : std::uint8_t { No, VendorPrefixed, NoProperty, NoValueKept };
    Unread unread = Unread::No;
    std::string_view name;                     // as the lowering writes it, in lower case
    KnownProperty known;                       // what the name is
    const PropertyMapping* mapping = nullptr;  // where the property is logical
    std::string_view target;                   // the physical property
    const FilterProperty* property = nullptr;
};

ReadProperty readPropertyOf(std::string_view name) {
    ReadProperty read;
    if (!name.empty() && name[0] == '-') {
        read.unread = ReadProperty::Unread::VendorPrefixed;
        return read;
    }
    const KnownProperty known = knownProperty(name);
    read.known = known;
    read.mapping = known.mapping;
    if (read.mapping != nullptr) {
        read.name = read.mapping->name;
        read.target = read.mapping->physical[0];
        read.property = knownProperty(read.target).property;
    } else if (known.property != nullptr) {
        read.name = known.property->name;
        read.target = read.name;
        read.property = known.property;
    }
    if (read.property == nullptr) {
        read.unread = ReadProperty::Unread::NoProperty;
    } else if (read.property->shape == ValueShape::NotRead) {
        read.unread = ReadProperty::Unread::NoValueKept;
    }
    return read;
}

void appendUnreadReason(std::string& out, ReadProperty::Unread unread, std::string_view name) {
    switch (unread) {
    case ReadProperty::Unread::VendorPrefixed: return appendReason(out, "a vendor-prefixed property");
    case ReadProperty::Unread::NoProperty: return appendReason(out, "the filter reads no property ", LowerCased{name});
    case ReadProperty::Unread::NoValueKept: return appendReason(out, "the filter keeps no value of ", LowerCased{name});
    case ReadProperty::Unread::No: break;
    }
}

class DeclarationLowering final : private RuleColorSource {
public:
    DeclarationLowering(const Declaration& declaration, const DeclarationContext& context,
                        std::vector<LoweredDeclaration>& out, std::vector<DroppedPiece>& dropped)
        : declaration_(declaration), context_(context), out_(out), dropped_(dropped) {}

    void run() {
        if (isCustomPropertyName(declaration_.name)) return;  // collected by the driver
        const ReadProperty read = readPropertyOf(declaration_.name);
        if (read.unread != ReadProperty::Unread::No) {
            if (lists()) {
                std::string reason;
                appendUnreadReason(reason, read.unread, declaration_.name);
                report(reason);
            }
            return;
        }
        name_ = read.name;
        known_ = read.known;
        const PropertyMapping* mapping = read.mapping;
        const std::string_view target = read.target;
        const FilterProperty* property = read.property;

        // No function, so no var(): the tokens as they are; else the value
        // read with its var() replaced, without a copy.
        std::optional<ValueTokens> tokens;
        if (readsTokens()) tokens.emplace(declaration_);
        const ComponentValues* value = nullptr;
        const CustomProperties* scope = nullptr;
        NotedReplacements noted;
        if (tokens) {
            if (tokens->empty()) return drop("the value is empty");
        } else {
            value = &declaration_.value();
            if (CustomProperties::containsReference(*value)) {
                std::string reason;
                if (!context_.customProperties().substitutes(*value, reason, &noted)) return drop(reason);
                scope = &context_.customProperties();
            }
            if (SubstitutedValues(*value, scope, &noted).next() == nullptr) return drop("the value is empty");
        }

        UnitContext units(context_.options, context_.rootFontSizePt);
        // In font-size itself an em is the parent's.
        if (target != "font-size" && target != "font") units.emPt = ruleFontSizePt();
        // Where the words go to properties of their own.
        const bool keepsWords = name_ == "outline" || (mapping != nullptr && mapping->expansion != Expansion::Same);
        const WordContext words{units, property->shape, target, this, keepsWords};
        LoweredValue lowered = tokens ? lowerValue(std::move(*tokens), words)
                                      : lowerValue(SubstitutedValues(*value, scope, &noted), words);
        if (lowered.failed) return drop(lowered.failure);
        if (!lowered.leftOut.empty()) report(lowered.leftOut);
        if (lowered.itemCount == 0) return drop("nothing of the value is left");
        if (isGlobalKeywordThatResets(lowered)) return drop(lowered.text, " is the initial value here");
        if (!mapKeyword(lowered)) return;

        // The filter keeps no outline, but reads its three longhands.
        if (name_ == "outline") return expandOutline(lowered);
        // The filter's list-style passes over "none", which is a type.
        if (name_ == "list-style" && lowered.text == "none") return emit("list-style-type", "none");
        // The filter reads only the colour of a background.
        if (property->shape == ValueShape::Background) return emit("background-color", std::move(lowered.text));
        if (mapping == nullptr) return emit(name_, std::move(lowered.text));
        expand(*mapping, lowered);
    }

private:
    bool lists() const { return context_.options.listsDropped; }

    // Whether the value is read token by token from its text rather than
    // built.
    bool readsTokens() const { return ValueTokens::canRead(declaration_); }

    // A single keyword that the physical property names otherwise.
    bool mapKeyword(LoweredValue& lowered) {
        if (!lowered.isOneWord()) return true;
        const std::string_view keyword = lowered.text;
        const std::string_view mapped = mappedKeyword(known_, keyword);
        if (!mapped.empty()) {
            lowered.text = mapped;
            if (!lowered.words.empty()) lowered.words.front() = {0, mapped.size()};
            return true;
        }
        if (name_.substr(0, 6) == "break-" && !equalsIgnoringCase(keyword, "inherit")) {
            drop(name_, ": ", LowerCased{keyword}, " is no page break");
            return false;
        }
        return true;
    }

    void expand(const PropertyMapping& mapping, const LoweredValue& lowered) {
        std::size_t targets = 0;
        while (targets < mapping.physical.size() && !mapping.physical[targets].empty()) ++targets;
        if (mapping.expansion == Expansion::Same) {
            for (std::size_t i = 0; i < targets; ++i) emit(mapping.physical[i], lowered.text);
            return;
        }
        const std::size_t count = lowered.itemCount == 1 ? lowered.wordCount : 0;
        const std::size_t most = mapping.expansion == Expansion::Pair ? 2 : 4;
        if (count == 0 || count > most) return drop(name_, " takes 1 to ", most, " values");
        // Sides as margin spreads them: 1 all; 2 top/bottom, right/left;
        // 3 top, right/left, bottom; 4 top, right, bottom, left. A pair is
        // the first two of that.
        static constexpr std::size_t kSpread[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
        for (std::size_t i = 0; i < targets; ++i) {
            emit(mapping.physical[i], std::string(lowered.word(kSpread[count - 1][i])));
        }
    }

    const std::string* ruleColor(std::string& reason) const override {
        RuleDerivedValues& derived = context_.derived;
        if (!derived.colorDone) {
            derived.colorDone = true;
            derived.color = lowerRuleColor(derived.colorFailure);
        }
        reason = derived.colorFailure;
        return derived.color ? &*derived.color : nullptr;
    }

    std::optional<std::string> lowerRuleColor(std::string& reason) const {
        const ComponentValues* ruleColor = context_.ruleColorValue();
        if (ruleColor == nullptr) {
            reason = "currentcolor without a color in the rule";
            return std::nullopt;
        }
        const ComponentValues& value = *ruleColor;
        const CustomProperties* scope = nullptr;
        NotedReplacements noted;
        if (CustomProperties::containsReference(value)) {
            if (!context_.customProperties().substitutes(value, reason, &noted)) {
                reason = "currentcolor: " + reason;
                return std::nullopt;
            }
            scope = &context_.customProperties();
        }
        // The rule's colour has no currentcolor of its own to resolve.
        const WordContext colorContext{UnitContext(context_.options, context_.rootFontSizePt), ValueShape::Plain,
                                       "color", nullptr};
        LoweredValue color = lowerValue(SubstitutedValues(value, scope, &noted), colorContext);
        if (color.failed) {
            reason = "currentcolor: " + color.failure;
            return std::nullopt;
        }
        if (!color.isOneWord()) {
            reason = "currentcolor: the rule's color is no colour";
            return std::nullopt;
        }
        return std::move(color.text);
    }
    // The rule's font-size in points when it is an absolute length, plainly
    // or through a math function; worked out once for the rule.
    std::optional<double> ruleFontSizePt() const {
        RuleDerivedValues& derived = context_.derived;
        if (!derived.fontSizeDone) {
            derived.fontSizeDone = true;
            derived.fontSizePt = lowerRuleFontSize();
        }
        return derived.fontSizePt;
    }

    std::optional<double> lowerRuleFontSize() const {
        const ComponentValues* ruleFontSize = context_.ruleFontSizeValue();
        if (ruleFontSize == nullptr || ruleFontSize->size() != 1) return std::nullopt;
        const ComponentValues& value = *ruleFontSize;
        const CustomProperties* scope = nullptr;
        NotedReplacements noted;
        if (CustomProperties::containsReference(value)) {
            std::string reason;
            if (!context_.customProperties().substitutes(value, reason, &noted)) return std::nullopt;
            scope = &context_.customProperties();
        }
        // One component value, once its var() are replaced.
        SubstitutedValues values(value, scope, &noted);
        const ComponentValue* size = values.next();
        if (size == nullptr || values.next() != nullptr) return std::nullopt;
        const UnitContext units(context_.options, context_.rootFontSizePt);
        std::optional<Quantity> quantity;
        if (size->isToken(TokenKind::Dimension)) {
            quantity = quantityOfDimension(size->token.number, size->token.value, units);
        } else if (isMathFunction(*size)) {
            std::string reason;
            quantity = evaluateMath(*size, values.inside(*size), units, reason);
        }
        if (!quantity || quantity->kind != QuantityKind::Length) return std::nullopt;
        return quantity->value;
    }

    // outline: [width] [style] [colour], in any order.
    void expandOutline(const LoweredValue& lowered) {
        if (lowered.itemCount != 1) return drop("outline takes one width, style and colour");
        const std::size_t before = out_.size();
        for (std::size_t i = 0; i < lowered.words.size(); ++i) {
            const std::string_view word = lowered.word(i);
            if (equalsIgnoringCase(word, "auto")) continue;  // the user agent's own focus ring
            if (isBorderStyleKeyword(word)) {
                emit("outline-style", std::string(word));
            } else if (equalsIgnoringCase(word, "thin") || equalsIgnoringCase(word, "medium") ||
                       equalsIgnoringCase(word, "thick") || isDigit(word[0]) || word[0] == '-' || word[0] == '.') {
                emit("outline-width", std::string(word));
            } else {
                emit("outline-color", std::string(word));
            }
        }
        if (out_.size() == before) drop("outline: auto is the user agent's own");
    }

    // `property` is a name of the tables or a fixed text: it outlives the
    // declaration made.
    void emit(std::string_view property, std::string value) {
        out_.push_back(LoweredDeclaration{property, std::move(value), declaration_.important,
                                          declaration_.position});
    }

    // Reports the declaration as dropped, for the reason the parts make.
    template <typename... Parts>
    void drop(const Parts&... parts) {
        if (!lists()) return;
        std::string reason;
        appendReason(reason, parts...);
        report(reason);
    }

    void report(const std::string& reason) {
        if (!lists()) return;
        std::string what = !declaration_.source.empty()
                               ? std::string(declaration_.source)
                               : std::string(declaration_.name) + ": " + std::string(valueSource(declaration_.value()));
        dropped_.push_back(DroppedPiece{declaration_.position, std::move(what), reason});
    }

    const Declaration& declaration_;
    const DeclarationContext& context_;
    std::vector<LoweredDeclaration>& out_;
    std::vector<DroppedPiece>& dropped_;
    std::string_view name_;  // the property's, as the lowering writes it
    KnownProperty known_;    // what that name is
};

}  // namespace

void lowerDeclaration(const Declaration& declaration, const DeclarationContext& context,
                      std::vector<LoweredDeclaration>& out, std::vector<DroppedPiece>& dropped) {
    DeclarationLowering(declaration, context, out, dropped).run();
}

}  // namespace cssfilter::lower
