#include "lower/values/value_words.h"

#include "base/ascii.h"
#include "lower/values/color_values.h"
#include "lower/values/math_functions.h"
#include "lower/values/number_format.h"

namespace cssfilter::lower {
namespace {

bool isVendorPrefixed(std::string_view name) {
    return name.size() > 1 && name[0] == '-' && name[1] != '-' && name.find('-', 1) != std::string_view::npos;
}

// The filter ends a declaration at any ";", in quotes or not, and reads no
// escapes: a string holding a ";" or both quotes cannot be written for it.
std::optional<std::string> quoted(std::string_view text) {
    if (text.find(';') != std::string_view::npos) return std::nullopt;
    const bool hasDouble = text.find('"') != std::string_view::npos;
    if (hasDouble && text.find('\'') != std::string_view::npos) return std::nullopt;
    const char quote = hasDouble ? '\'' : '"';
    std::string written;
    written.reserve(text.size() + 2);
    written += quote;
    written += text;
    written += quote;
    return written;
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

std::string join(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// The words of one item, built up as the item's component values are read.
class ItemLowering {
public:
    ItemLowering(const WordContext& context, LoweredValue& result) : context_(context), result_(result) {}

    // False when the declaration drops (result_.failure is set).
    bool lower(const ComponentValue& value) {
        if (value.isToken(TokenKind::Whitespace)) {
            if (!glue_) endWord();
            return true;
        }
        if (value.isToken(TokenKind::Delim) && value.token.value == "/") {
            // "12pt / 1.5" is one word to the filter's font shorthand.
            if (word_.empty() && !words_.empty()) {
                word_ = std::move(words_.back());
                words_.pop_back();
            }
            word_ += '/';
            glue_ = true;
            afterSlash_ = true;
            return true;
        }
        auto text = lowerWord(value);
        if (!text) return false;
        word_ += *text;
        glue_ = false;
        return true;
    }

    std::vector<std::string> finish() {
        endWord();
        return std::move(words_);
    }

    bool vendorPrefixed() const { return vendorPrefixed_; }

private:
    std::optional<std::string> lowerWord(const ComponentValue& value) {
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
                if (context_.property == "opacity") return withNumber(token.number / 100, "");
                return withNumber(token.number, "%");
            case TokenKind::Dimension: {
                std::string reason;
                auto text = writeDimension(token.number, token.value, context_.units, reason);
                if (!text) return fail(reason);
                return text;
            }
            case TokenKind::Hash: return lowerColor(value);
            case TokenKind::Ident:
                if (!isPlainIdentifier(token.value)) return fail("the escaped word " + std::string(value.source));
                if (isVendorPrefixed(token.value)) {
                    vendorPrefixed_ = true;
                    return std::string(token.value);
                }
                return lowerColor(value);
            case TokenKind::String: return quotedOrFail(token.value);
            case TokenKind::Url: {
                auto address = quotedOrFail(token.value);
                if (!address) return std::nullopt;
                return "url(" + *address + ")";
            }
            default: return fail("a stray " + std::string(value.source));
        }
    }

    std::optional<std::string> lowerFunction(const ComponentValue& function) {
        const std::string name = lowerCopy(function.token.value);
        if (isMathFunction(function)) {
            std::string reason;
            const auto quantity = evaluateMath(function, context_.units, reason);
            if (!quantity) return fail(reason);
            if (quantity->kind == QuantityKind::Number) return lowerNumber(quantity->value);
            auto text = writeQuantity(*quantity);
            if (!text) return fail("the number is too large");
            return text;
        }
        if (name == "url") {
            for (const ComponentValue& argument : function.children) {
                if (!argument.isToken(TokenKind::String)) continue;
                auto address = quotedOrFail(argument.token.value);
                if (!address) return std::nullopt;
                return "url(" + *address + ")";
            }
            return fail("a url() without its address");
        }
        if (isVendorPrefixed(name)) {
            vendorPrefixed_ = true;
            return name + "()";
        }
        const ColorOutcome color = readColor(function);
        if (color.kind == ColorOutcome::Kind::NotAColor) return fail(name + "() is not read");
        return lowerColor(function);
    }

    std::optional<std::string> quotedOrFail(std::string_view text) {
        auto written = quoted(text);
        if (!written) return fail("a string the filter cannot read whole");
        return written;
    }

    // A plain number: a line height in ems, a bare 0 as a length, else as it is.
    std::optional<std::string> lowerNumber(double number) {
        const bool lineHeight = context_.shape == ValueShape::LineHeight ||
                                (context_.shape == ValueShape::Font && afterSlash_);
        if (lineHeight) return withNumber(number, "em");
        const bool length = context_.shape == ValueShape::Lengths || context_.shape == ValueShape::Font;
        if (length && number == 0) return std::string("0pt");
        return withNumber(number, "");
    }

    std::optional<std::string> withNumber(double number, const char* unit) {
        auto text = formatNumber(number);
        if (!text) return fail("the number is too large");
        return *text + unit;
    }

    std::optional<std::string> lowerColor(const ComponentValue& value) {
        const ColorOutcome color = readColor(value);
        switch (color.kind) {
            case ColorOutcome::Kind::NotAColor: return std::string(value.token.value);
            case ColorOutcome::Kind::FilterReads: return lowerCopy(value.token.value);
            case ColorOutcome::Kind::Invalid: return fail(std::string(value.source) + " is no colour");
            case ColorOutcome::Kind::CurrentColor: return currentColor();
            case ColorOutcome::Kind::Color: break;
        }
        return writeColor(color.color);
    }

    std::optional<std::string> currentColor() {
        if (context_.property == "color") return fail("color: currentcolor is the parent's colour");
        if (context_.ruleColor == nullptr) return fail("currentcolor without a color in the rule");
        std::string reason;
        auto color = context_.ruleColor->ruleColor(reason);
        if (!color) return fail(reason);
        return color;
    }

    std::nullopt_t fail(const std::string& reason) {
        if (result_.failure.empty()) result_.failure = reason;
        return std::nullopt;
    }

    void endWord() {
        if (!word_.empty()) words_.push_back(std::move(word_));
        word_.clear();
        afterSlash_ = false;
    }

    const WordContext& context_;
    LoweredValue& result_;
    std::vector<std::string> words_;
    std::string word_;
    bool glue_ = false;        // the next word joins this one (after "/")
    bool afterSlash_ = false;  // the word being read follows a "/"
    bool vendorPrefixed_ = false;
};

// The first few vendor-prefixed items of a list by name, the rest counted.
void noteVendorItem(LoweredValue& result, const std::string& item, std::size_t before) {
    constexpr std::size_t kNamed = 3;
    if (before == 0) {
        result.leftOut = "left out the vendor-prefixed " + item;
    } else if (before < kNamed) {
        result.leftOut += ", " + item;
    } else if (before == kNamed) {
        result.leftOut += " and more";
    }
}

// background: only its colour is read, and only the colour is lowered.
LoweredValue lowerBackground(const ComponentValues& value, const WordContext& context) {
    LoweredValue result;
    for (const ComponentValue& item : value) {
        const ColorOutcome color = readColor(item);
        if (color.kind == ColorOutcome::Kind::NotAColor) continue;
        ItemLowering lowering(context, result);
        if (!lowering.lower(item)) return result;
        auto words = lowering.finish();
        if (!words.empty()) result.items.push_back(std::move(words));
        return result;
    }
    result.failure = "the background sets no colour";
    return result;
}

}  // namespace

std::string LoweredValue::text() const {
    std::string text;
    for (const std::vector<std::string>& item : items) text += (text.empty() ? "" : ", ") + join(item);
    return text;
}

LoweredValue lowerValue(const ComponentValues& value, const WordContext& context) {
    if (context.shape == ValueShape::Background) return lowerBackground(value, context);
    LoweredValue result;
    std::size_t itemCount = 1;
    for (const ComponentValue& item : value) if (item.isToken(TokenKind::Comma)) ++itemCount;
    std::size_t next = 0;
    std::size_t vendorItems = 0;
    while (next <= value.size()) {
        ItemLowering lowering(context, result);
        std::size_t end = next;
        bool ok = true;
        for (; end < value.size() && !value[end].isToken(TokenKind::Comma); ++end) {
            if (!lowering.lower(value[end])) {
                ok = false;
                break;
            }
        }
        if (!ok) return result;
        auto words = lowering.finish();
        if (lowering.vendorPrefixed()) {
            if (itemCount == 1) {
                result.failure = "a vendor-prefixed value";
                return result;
            }
            noteVendorItem(result, join(words), vendorItems++);
        } else if (words.empty()) {
            result.failure = itemCount == 1 ? "nothing of the value is left" : "an empty item in the list";
            return result;
        } else {
            result.items.push_back(std::move(words));
        }
        next = end + 1;
    }
    return result;
}

}  // namespace cssfilter::lower
