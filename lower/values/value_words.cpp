#include "lower/values/value_words.h"

#include "base/ascii.h"
#include "lower/values/color_values.h"
#include "lower/values/drop_reason.h"
#include "lower/values/math_functions.h"
#include "lower/values/number_format.h"

namespace cssfilter::lower {
namespace {

bool isVendorPrefixed(std::string_view name) {
    return name.size() > 1 && name[0] == '-' && name[1] != '-' && name.find('-', 1) != std::string_view::npos;
}

// The filter ends a declaration at any ";", in quotes or not, and reads no
// escapes: a string holding a ";" or both quotes cannot be written for it.
bool appendQuoted(std::string& out, std::string_view text) {
    if (text.find(';') != std::string_view::npos) return false;
    const bool hasDouble = text.find('"') != std::string_view::npos;
    if (hasDouble && text.find('\'') != std::string_view::npos) return false;
    const char quote = hasDouble ? '\'' : '"';
    out += quote;
    out += text;
    out += quote;
    return true;
}

// An identifier as it would be written without escapes: letters, digits,
// "-", "_" and the bytes of other scripts. An escape may have put anything
// else into one (IE's hack red\9 holds a tab), which the filter would read
// otherwise than a browser does.
bool isPlainIdentifier(std::string_view name) {
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '_' || byte >= 0x80;
        if (!plain) return false;
    }
    return true;
}

// The words of one item, written into the value's text as the item's
// component values are read.
class ItemLowering {
public:
    // `values`: the value the item is of, which reads the arguments of its
    // functions.
    ItemLowering(const WordContext& context, const SubstitutedValues& values, LoweredValue& result)
        : context_(context),
          values_(values),
          result_(result),
          text_(result.text),
          itemStart_(result.text.size()),
          firstWord_(result.wordCount) {}

    // False when the declaration drops (result_.failed is set).
    bool lower(const ComponentValue& value) {
        if (value.isToken(TokenKind::Whitespace)) {
            if (!glue_) endWord();
            return true;
        }
        if (value.isToken(TokenKind::Delim) && value.token.value == "/") {
            // "12pt / 1.5" is one word to the filter's font shorthand: the
            // word before the white space goes on (nothing was written
            // after it).
            if (!inWord_ && hasWords()) {
                wordBegin_ = result_.lastWordBegin;
                --result_.wordCount;
                if (context_.keepsWords) result_.words.pop_back();
                inWord_ = true;
            }
            beginWord();
            text_ += '/';
            glue_ = true;
            afterSlash_ = true;
            return true;
        }
        beginWord();
        if (!lowerWord(value)) return false;
        glue_ = false;
        return true;
    }

    void finish() { endWord(); }

    bool hasWords() const { return result_.wordCount > firstWord_; }
    bool vendorPrefixed() const { return vendorPrefixed_; }
    // The item's words, after finish().
    std::string_view itemText() const { return std::string_view(text_).substr(itemTextBegin_); }
    // Leaves the item out of the value, after finish().
    void takeBack() {
        text_.resize(itemStart_);
        result_.wordCount = firstWord_;
        if (context_.keepsWords) result_.words.resize(firstWord_);
    }

private:
    bool lowerWord(const ComponentValue& value) {
        switch (value.kind) {
            case ComponentValue::Kind::Block: return fail("a block in the value");
            case ComponentValue::Kind::Function: return lowerFunction(value);
            case ComponentValue::Kind::Token: break;
        }
        const Token& token = value.token;
        switch (token.kind) {
            case TokenKind::Number: return lowerNumber(token.number);
            case TokenKind::Percentage:
                // An opacity of 50% is 0.5, the number the filter reads.
                if (context_.property == "opacity") return appendNumberOrFail(token.number / 100, "");
                return appendNumberOrFail(token.number, "%");
            case TokenKind::Dimension:
                switch (appendDimension(text_, token.number, token.value, context_.units)) {
                    case DimensionWritten::Written: return true;
                    case DimensionWritten::TooLarge: return fail("the number is too large");
                    case DimensionWritten::NoLength:
                        return fail("the unit ", LowerCased{token.value}, " has no length here");
                }
                return false;
            case TokenKind::Hash: return lowerColor(value);
            case TokenKind::Ident:
                if (!isPlainIdentifier(token.value)) return fail("the escaped word ", value.source);
                if (isVendorPrefixed(token.value)) {
                    vendorPrefixed_ = true;
                    text_ += token.value;
                    return true;
                }
                return lowerColor(value);
            case TokenKind::String: return appendQuotedOrFail(token.value);
            case TokenKind::Url: return appendUrl(token.value);
            default: return fail("a stray ", value.source);
        }
    }

    bool lowerFunction(const ComponentValue& function) {
        const std::string_view name = function.token.value;
        if (isMathFunction(function)) {
            std::string reason;
            const auto quantity = evaluateMath(function, values_.inside(function), context_.units, reason);
            if (!quantity) return fail(reason);
            if (quantity->kind == QuantityKind::Number) return lowerNumber(quantity->value);
            if (!appendQuantity(text_, *quantity)) return fail("the number is too large");
            return true;
        }
        if (equalsIgnoringCase(name, "url")) {
            SubstitutedValues arguments = values_.inside(function);
            while (const ComponentValue* argument = arguments.next()) {
                if (argument->isToken(TokenKind::String)) return appendUrl(argument->token.value);
            }
            return fail("a url() without its address");
        }
        if (isVendorPrefixed(name)) {
            vendorPrefixed_ = true;
            appendReasonPart(text_, LowerCased{name});
            text_ += "()";
            return true;
        }
        const ColorOutcome color = readColor(function, values_.inside(function));
        if (color.kind == ColorOutcome::Kind::NotAColor) return fail(LowerCased{name}, "() is not read");
        return writeColorOutcome(color, function);
    }

    bool appendUrl(std::string_view address) {
        text_ += "url(";
        if (!appendQuotedOrFail(address)) return false;
        text_ += ')';
        return true;
    }

    bool appendQuotedOrFail(std::string_view text) {
        if (!appendQuoted(text_, text)) return fail("a string the filter cannot read whole");
        return true;
    }

    // A plain number: a line height in ems, a bare 0 as a length, else as it is.
    bool lowerNumber(double number) {
        const bool lineHeight = context_.shape == ValueShape::LineHeight ||
                                (context_.shape == ValueShape::Font && afterSlash_);
        if (lineHeight) return appendNumberOrFail(number, "em");
        const bool length = context_.shape == ValueShape::Lengths || context_.shape == ValueShape::Font;
        if (length && number == 0) {
            text_ += "0pt";
            return true;
        }
        return appendNumberOrFail(number, "");
    }

    bool appendNumberOrFail(double number, std::string_view unit) {
        if (!appendNumber(text_, number)) return fail("the number is too large");
        text_ += unit;
        return true;
    }

    bool lowerColor(const ComponentValue& value) { return writeColorOutcome(readColor(value), value); }

    bool writeColorOutcome(const ColorOutcome& color, const ComponentValue& value) {
        switch (color.kind) {
            case ColorOutcome::Kind::NotAColor: text_ += value.token.value; return true;
            case ColorOutcome::Kind::FilterReads: appendReasonPart(text_, LowerCased{value.token.value}); return true;
            case ColorOutcome::Kind::Invalid: return fail(value.source, " is no colour");
            case ColorOutcome::Kind::CurrentColor: return currentColor();
            case ColorOutcome::Kind::Color: break;
        }
        appendColor(text_, color.color);
        return true;
    }

    bool currentColor() {
        if (context_.property == "color") return fail("color: currentcolor is the parent's colour");
        if (context_.ruleColor == nullptr) return fail("currentcolor without a color in the rule");
        std::string reason;
        const std::string* color = context_.ruleColor->ruleColor(reason);
        if (color == nullptr) return fail(reason);
        text_ += *color;
        return true;
    }

    // The first failure is the one reported.
    template <typename... Parts>
    bool fail(const Parts&... parts) {
        if (!result_.failed) {
            result_.failed = true;
            if (context_.units.options.listsDropped) appendReason(result_.failure, parts...);
        }
        return false;
    }

    // Starts a word where none is open: after the item's last word, or
    // after the items before.
    void beginWord() {
        if (inWord_) return;
        if (hasWords()) {
            text_ += ' ';
        } else {
            if (itemStart_ != 0) text_ += ", ";
            itemTextBegin_ = text_.size();
        }
        wordBegin_ = text_.size();
        inWord_ = true;
    }

    void endWord() {
        if (inWord_) {
            ++result_.wordCount;
            result_.lastWordBegin = wordBegin_;
            if (context_.keepsWords) result_.words.push_back({wordBegin_, text_.size() - wordBegin_});
        }
        inWord_ = false;
        afterSlash_ = false;
    }

    const WordContext& context_;
    const SubstitutedValues& values_;
    LoweredValue& result_;
    std::string& text_;            // result_.text
    const std::size_t itemStart_;  // where the item (its ", " included) begins
    const std::size_t firstWord_;  // the item's first word: result_.wordCount before it
    std::size_t itemTextBegin_ = 0;
    std::size_t wordBegin_ = 0;
    bool inWord_ = false;
    bool glue_ = false;        // the next word joins this one (after "/")
    bool afterSlash_ = false;  // the word being read follows a "/"
    bool vendorPrefixed_ = false;
};

// The first few vendor-prefixed items of a list by name, the rest counted.
void noteVendorItem(LoweredValue& result, std::string_view item, std::size_t before) {
    constexpr std::size_t kNamed = 3;
    if (before == 0) {
        appendReason(result.leftOut, "left out the vendor-prefixed ", item);
    } else if (before < kNamed) {
        appendReason(result.leftOut, ", ", item);
    } else if (before == kNamed) {
        result.leftOut += " and more";
    }
}

void failWith(LoweredValue& result, const WordContext& context, std::string_view reason) {
    result.failed = true;
    if (context.units.options.listsDropped) result.failure = reason;
}

// The walk that reads the arguments of the functions among `values`: the
// walk itself, or, for tokens, which hold no function, one of nothing.
const SubstitutedValues& argumentsOf(const SubstitutedValues& values) { return values; }
const SubstitutedValues& argumentsOf(const ValueTokens& /*tokens*/) {
    static const SubstitutedValues kNothing{std::span<const ComponentValue>{}};
    return kNothing;
}

// background: only its colour is read, and only the colour is lowered.
template <typename Values>
LoweredValue lowerBackground(Values& value, const WordContext& context) {
    LoweredValue result;
    while (const ComponentValue* item = value.next()) {
        const ColorOutcome color = readColor(*item, argumentsOf(value).inside(*item));
        if (color.kind == ColorOutcome::Kind::NotAColor) continue;
        ItemLowering lowering(context, argumentsOf(value), result);
        if (!lowering.lower(*item)) return result;
        lowering.finish();
        if (lowering.hasWords()) result.itemCount = 1;
        return result;
    }
    failWith(result, context, "the background sets no colour");
    return result;
}

// The items of `value`, as next() gives its component values.
template <typename Values>
LoweredValue lowerItems(Values& value, const WordContext& context) {
    if (context.shape == ValueShape::Background) return lowerBackground(value, context);
    LoweredValue result;
    std::size_t vendorItems = 0;
    // Items end at a comma; the value is a list where the first one does.
    bool first = true;
    bool list = false;
    for (bool more = true; more; first = false) {
        ItemLowering lowering(context, argumentsOf(value), result);
        const ComponentValue* item = value.next();
        for (; item != nullptr && !item->isToken(TokenKind::Comma); item = value.next()) {
            if (!lowering.lower(*item)) return result;
        }
        more = item != nullptr;
        if (first) list = more;
        lowering.finish();
        if (lowering.vendorPrefixed()) {
            if (!list) {
                failWith(result, context, "a vendor-prefixed value");
                return result;
            }
            if (context.units.options.listsDropped) noteVendorItem(result, lowering.itemText(), vendorItems);
            ++vendorItems;
            lowering.takeBack();
        } else if (!lowering.hasWords()) {
            failWith(result, context, list ? "an empty item in the list" : "nothing of the value is left");
            return result;
        } else {
            ++result.itemCount;
        }
    }
    return result;
}

}  // namespace

LoweredValue lowerValue(const ComponentValues& value, const WordContext& context) {
    return lowerValue(SubstitutedValues(value), context);
}

LoweredValue lowerValue(SubstitutedValues&& value, const WordContext& context) { return lowerItems(value, context); }

LoweredValue lowerValue(ValueTokens&& value, const WordContext& context) { return lowerItems(value, context); }

}  // namespace cssfilter::lower
