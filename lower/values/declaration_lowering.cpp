#include "lower/values/declaration_lowering.h"

#include <optional>

#include "base/ascii.h"
#include "lower/values/custom_properties.h"
#include "lower/values/math_functions.h"
#include "lower/values/property_table.h"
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

bool isBorderStyleKeyword(std::string_view lower) {
    for (std::string_view style : {"none", "hidden", "dotted", "dashed", "solid", "double", "groove", "ridge",
                                   "inset", "outset"}) {
        if (lower == style) return true;
    }
    return false;
}

bool isGlobalKeywordThatResets(const LoweredValue& value) {
    if (value.items.size() != 1 || value.items[0].size() != 1) return false;
    const std::string word = lowerCopy(value.items[0][0]);
    return word == "initial" || word == "unset" || word == "revert" || word == "revert-layer";
}

// The property the filter reads for a declaration of `lowerName` (not a
// custom property), or why it reads none.
struct ReadProperty {
    enum class Unread : std::uint8_t { No, VendorPrefixed, NoProperty, NoValueKept };
    Unread unread = Unread::No;
    const PropertyMapping* mapping = nullptr;  // where the property is logical
    std::string_view target;                   // the physical property
    const FilterProperty* property = nullptr;
};

ReadProperty readPropertyOf(std::string_view lowerName) {
    ReadProperty read;
    if (!lowerName.empty() && lowerName[0] == '-') {
        read.unread = ReadProperty::Unread::VendorPrefixed;
        return read;
    }
    read.mapping = propertyMapping(lowerName);
    read.target = read.mapping != nullptr ? read.mapping->physical[0] : lowerName;
    read.property = filterProperty(read.target);
    if (read.property == nullptr) {
        read.unread = ReadProperty::Unread::NoProperty;
    } else if (read.property->shape == ValueShape::NotRead) {
        read.unread = ReadProperty::Unread::NoValueKept;
    }
    return read;
}

std::string unreadReason(ReadProperty::Unread unread, const std::string& lowerName) {
    switch (unread) {
    case ReadProperty::Unread::VendorPrefixed: return "a vendor-prefixed property";
    case ReadProperty::Unread::NoProperty: return "the filter reads no property " + lowerName;
    case ReadProperty::Unread::NoValueKept: return "the filter keeps no value of " + lowerName;
    case ReadProperty::Unread::No: break;
    }
    return {};
}

class DeclarationLowering final : private RuleColorSource {
public:
    DeclarationLowering(const Declaration& declaration, const DeclarationContext& context,
                        std::vector<LoweredDeclaration>& out, std::vector<DroppedPiece>& dropped)
        : declaration_(declaration),
          context_(context),
          out_(out),
          dropped_(dropped),
          name_(lowerCopy(declaration.name)) {}

    void run() {
        if (name_.compare(0, 2, "--") == 0) return;  // collected by the driver
        const ReadProperty read = readPropertyOf(name_);
        if (read.unread != ReadProperty::Unread::No) {
            if (context_.options.listsDropped) drop(unreadReason(read.unread, name_));
            return;
        }
        const PropertyMapping* mapping = read.mapping;
        const std::string_view target = read.target;
        const FilterProperty* property = read.property;

        ComponentValues substituted;
        const ComponentValues* value = &declaration_.value();
        if (CustomProperties::containsReference(declaration_.value())) {
            std::string reason;
            if (!context_.customProperties.substitute(declaration_.value(), substituted, reason)) return drop(reason);
            value = &substituted;
        }
        if (value->empty()) return drop("the value is empty");

        UnitContext units(context_.options, context_.rootFontSizePt);
        // In font-size itself an em is the parent's.
        if (target != "font-size" && target != "font") units.emPt = ruleFontSizePt();
        WordContext words{units, property->shape, std::string(target), this};
        LoweredValue lowered = lowerValue(*value, words);
        if (!lowered.failure.empty()) return drop(lowered.failure);
        if (!lowered.leftOut.empty()) report(lowered.leftOut);
        if (lowered.items.empty()) return drop("nothing of the value is left");
        if (isGlobalKeywordThatResets(lowered)) return drop(lowered.items[0][0] + " is the initial value here");
        if (!mapKeyword(lowered)) return;

        // The filter keeps no outline, but reads its three longhands.
        if (name_ == "outline") return expandOutline(lowered);
        // The filter's list-style passes over "none", which is a type.
        if (name_ == "list-style" && lowered.text() == "none") return emit("list-style-type", "none");
        // The filter reads only the colour of a background.
        if (property->shape == ValueShape::Background) return emit("background-color", lowered.text());
        if (mapping == nullptr) return emit(name_, lowered.text());
        expand(*mapping, lowered);
    }

private:
    // A single keyword that the physical property names otherwise.
    bool mapKeyword(LoweredValue& lowered) {
        if (lowered.items.size() != 1 || lowered.items[0].size() != 1) return true;
        const std::string keyword = lowerCopy(lowered.items[0][0]);
        const std::string_view mapped = mappedKeyword(name_, keyword);
        if (!mapped.empty()) {
            lowered.items[0][0] = std::string(mapped);
            return true;
        }
        if (name_.compare(0, 6, "break-") == 0 && keyword != "inherit") {
            drop(name_ + ": " + keyword + " is no page break");
            return false;
        }
        return true;
    }

    void expand(const PropertyMapping& mapping, const LoweredValue& lowered) {
        std::size_t targets = 0;
        while (targets < mapping.physical.size() && !mapping.physical[targets].empty()) ++targets;
        if (mapping.expansion == Expansion::Same) {
            for (std::size_t i = 0; i < targets; ++i) emit(mapping.physical[i], lowered.text());
            return;
        }
        const std::vector<std::string>* words = lowered.items.size() == 1 ? &lowered.items[0] : nullptr;
        const std::size_t count = words != nullptr ? words->size() : 0;
        const std::size_t most = mapping.expansion == Expansion::Pair ? 2 : 4;
        if (count == 0 || count > most) return drop(name_ + " takes 1 to " + std::to_string(most) + " values");
        // Sides as margin spreads them: 1 all; 2 top/bottom, right/left;
        // 3 top, right/left, bottom; 4 top, right, bottom, left. A pair is
        // the first two of that.
        static constexpr std::size_t kSpread[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
        for (std::size_t i = 0; i < targets; ++i) {
            emit(mapping.physical[i], (*words)[kSpread[count - 1][i]]);
        }
    }

    std::optional<std::string> ruleColor(std::string& reason) const override {
        RuleDerivedValues& derived = context_.derived;
        if (!derived.colorDone) {
            derived.colorDone = true;
            derived.color = lowerRuleColor(derived.colorFailure);
        }
        reason = derived.colorFailure;
        return derived.color;
    }

    std::optional<std::string> lowerRuleColor(std::string& reason) const {
        if (context_.ruleColor == nullptr) {
            reason = "currentcolor without a color in the rule";
            return std::nullopt;
        }
        ComponentValues substituted;
        const ComponentValues* value = context_.ruleColor;
        if (CustomProperties::containsReference(*value)) {
            if (!context_.customProperties.substitute(*value, substituted, reason)) {
                reason = "currentcolor: " + reason;
                return std::nullopt;
            }
            value = &substituted;
        }
        // The rule's colour has no currentcolor of its own to resolve.
        const WordContext colorContext{UnitContext(context_.options, context_.rootFontSizePt), ValueShape::Plain,
                                       "color", nullptr};
        LoweredValue color = lowerValue(*value, colorContext);
        if (!color.failure.empty()) {
            reason = "currentcolor: " + color.failure;
            return std::nullopt;
        }
        if (color.items.size() != 1 || color.items[0].size() != 1) {
            reason = "currentcolor: the rule's color is no colour";
            return std::nullopt;
        }
        return color.items[0][0];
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
        if (context_.ruleFontSize == nullptr || context_.ruleFontSize->size() != 1) return std::nullopt;
        ComponentValues substituted;
        const ComponentValues* value = context_.ruleFontSize;
        if (CustomProperties::containsReference(*value)) {
            std::string reason;
            if (!context_.customProperties.substitute(*value, substituted, reason)) return std::nullopt;
            value = &substituted;
        }
        if (value->size() != 1) return std::nullopt;
        const ComponentValue& size = value->front();
        const UnitContext units(context_.options, context_.rootFontSizePt);
        std::optional<Quantity> quantity;
        if (size.isToken(TokenKind::Dimension)) {
            quantity = quantityOfDimension(size.token.number, size.token.value, units);
        } else if (isMathFunction(size)) {
            std::string reason;
            quantity = evaluateMath(size, units, reason);
        }
        if (!quantity || quantity->kind != QuantityKind::Length) return std::nullopt;
        return quantity->value;
    }

    // outline: [width] [style] [colour], in any order.
    void expandOutline(const LoweredValue& lowered) {
        if (lowered.items.size() != 1) return drop("outline takes one width, style and colour");
        const std::size_t before = out_.size();
        for (const std::string& word : lowered.items[0]) {
            const std::string lower = lowerCopy(word);
            if (lower == "auto") continue;  // the user agent's own focus ring
            if (isBorderStyleKeyword(lower)) {
                emit("outline-style", word);
            } else if (lower == "thin" || lower == "medium" || lower == "thick" || isDigit(lower[0]) ||
                       lower[0] == '-' || lower[0] == '.') {
                emit("outline-width", word);
            } else {
                emit("outline-color", word);
            }
        }
        if (out_.size() == before) drop("outline: auto is the user agent's own");
    }

    void emit(std::string_view property, std::string value) {
        out_.push_back(LoweredDeclaration{std::string(property), std::move(value), declaration_.important,
                                          declaration_.position});
    }

    void drop(const std::string& reason) { report(reason); }

    void report(const std::string& reason) {
        if (!context_.options.listsDropped) return;
        std::string what = !declaration_.source.empty()
                               ? std::string(declaration_.source)
                               : std::string(declaration_.name) + ": " + std::string(valueSource(declaration_.value()));
        dropped_.push_back(DroppedPiece{declaration_.position, std::move(what), reason});
    }

    const Declaration& declaration_;
    const DeclarationContext& context_;
    std::vector<LoweredDeclaration>& out_;
    std::vector<DroppedPiece>& dropped_;
    std::string name_;
};

}  // namespace

void lowerDeclaration(const Declaration& declaration, const DeclarationContext& context,
                      std::vector<LoweredDeclaration>& out, std::vector<DroppedPiece>& dropped) {
    DeclarationLowering(declaration, context, out, dropped).run();
}

bool valueOfPropertyMatters(std::string_view name) {
    if (name.substr(0, 2) == "--") return true;
    const std::string lowerName = lowerCopy(name);
    return readPropertyOf(lowerName).unread == ReadProperty::Unread::No;
}

}  // namespace cssfilter::lower
