#include "lower/rules/nesting.h"

#include "base/ascii.h"
#include "lower/rules/component_cursor.h"

namespace cssfilter::lower {
namespace {

std::string_view sourceOf(std::span<const ComponentValue> values) {
    std::size_t first = 0;
    std::size_t last = values.size();
    while (first < last && values[first].isToken(TokenKind::Whitespace)) ++first;
    while (last > first && values[last - 1].isToken(TokenKind::Whitespace)) --last;
    if (first == last) return {};
    const char* begin = values[first].source.data();
    const char* end = values[last - 1].source.data() + values[last - 1].source.size();
    return {begin, static_cast<std::size_t>(end - begin)};
}

bool isNestingSelector(const ComponentValue& value) {
    return value.isToken(TokenKind::Delim) && value.token.value == "&";
}

void collectNestingSelectors(std::span<const ComponentValue> values, std::vector<const ComponentValue*>& out) {
    for (const ComponentValue& value : values) {
        if (isNestingSelector(value)) out.push_back(&value);
        if (value.kind != ComponentValue::Kind::Token) collectNestingSelectors(value.children, out);
    }
}

// Whether a selector has a combinator (white space, ">", "+", "~") outside
// brackets, parentheses and strings.
bool isComplex(std::string_view selector) {
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < selector.size(); ++i) {
        char c = selector[i];
        if (quote != 0) {
            if (c == '\\') ++i;
            else if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && (isWhiteSpace(c) || c == '>' || c == '+' || c == '~')) {
            return true;
        }
    }
    return false;
}

bool startsWithTypeSelector(std::string_view selector) {
    if (selector.empty()) return false;
    unsigned char c = static_cast<unsigned char>(selector[0]);
    return c == '*' || c == '|' || c == '_' || c == '-' || c == '\\' || c >= 0x80 || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

// Whether the byte in front of an "&" belongs to the same compound selector.
bool followsSimpleSelector(std::string_view text, std::size_t at) {
    if (at == 0) return false;
    char c = text[at - 1];
    return !(isWhiteSpace(c) || c == '>' || c == '+' || c == '~' || c == '(' || c == ',');
}

// One nested selector with one parent, appended to `out`; false, with
// `failure` set, when they do not combine.
bool combine(std::string_view parent, std::span<const ComponentValue> nested, std::string_view nestedText,
             std::string& out, std::string& failure) {
    std::vector<const ComponentValue*> ampersands;
    collectNestingSelectors(nested, ampersands);
    if (ampersands.empty()) {
        out.append(parent);
        out += ' ';
        out.append(nestedText);
        return true;
    }
    std::size_t copied = 0;
    for (const ComponentValue* ampersand : ampersands) {
        std::size_t at = static_cast<std::size_t>(ampersand->source.data() - nestedText.data());
        if (followsSimpleSelector(nestedText, at) && (isComplex(parent) || startsWithTypeSelector(parent))) {
            failure = "the parent selector \"" + std::string(parent) + "\" cannot join \"" +
                      std::string(nestedText) + "\" without :is()";
            return false;
        }
        out.append(nestedText.substr(copied, at - copied));
        out.append(parent);
        copied = at + 1;
    }
    out.append(nestedText.substr(copied));
    return true;
}

}  // namespace

std::vector<std::string_view> selectorsOf(const ComponentValues& prelude) {
    std::vector<std::string_view> selectors;
    for (std::span<const ComponentValue> item : splitAtCommas(prelude)) selectors.push_back(sourceOf(item));
    return selectors;
}

NestedSelectors nestSelectors(std::span<const std::string_view> parents, const ComponentValues& nestedPrelude) {
    NestedSelectors result;
    std::vector<std::span<const ComponentValue>> items = splitAtCommas(nestedPrelude);
    if (parents.size() * items.size() > kMaxNestedSelectors) {
        result.failure = "more than " + std::to_string(kMaxNestedSelectors) + " selectors when multiplied out";
        return result;
    }
    for (std::string_view parent : parents) {
        for (std::span<const ComponentValue> item : items) {
            std::string_view text = sourceOf(item);
            if (text.empty()) {
                result.failure = "an empty selector in the list";
                return result;
            }
            if (!result.lengths.empty()) result.text += ", ";
            const std::size_t start = result.text.size();
            if (!combine(parent, item, text, result.text, result.failure)) return result;
            result.lengths.push_back(result.text.size() - start);
        }
    }
    return result;
}

std::string joinSelectors(std::span<const std::string_view> selectors) {
    std::string out;
    for (std::string_view selector : selectors) {
        if (!out.empty()) out += ", ";
        out += selector;
    }
    return out;
}

}  // namespace cssfilter::lower
