/*
 * Writes out the full selectors of nested rules by splicing source text, without building a
 * selector tree. SelectorNesting::nest splits the nested prelude at commas, collects the "&"
 * values of each item and has combine append the result for each parent to one shared text. The
 * first pair that cannot be written sets the failure and ends the call, so the rule is taken whole
 * or left out. The functions after it join selectors into a list and recognise a text that is
 * already such a list.
 */
#include "lower/rules/nesting.h"

#include "base/ascii.h"
#include "lower/rules/component_cursor.h"

namespace cssfilter::lower {
namespace {

// Measures from the start of the first value that is not white space to the end of the last, so
// the values must be views into one buffer, in source order. An empty or blank list gives an empty
// view.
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

// Goes down into functions and blocks too, so the "&" in ":is(&)" is found. The pointers come out
// in source order, which combine relies on; clearing `out` first is up to the caller.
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
            // A backslash in a string skips the next character, so an escaped quote does not end
            // the string.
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

// A parent that starts with a name would fuse with the text before it: "div" put into ".x&" would
// read ".xdiv", another class.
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
    // After "(" or "," a new selector begins, so even a complex parent may stand there.
    return !(isWhiteSpace(c) || c == '>' || c == '+' || c == '~' || c == '(' || c == ',');
}

// One nested selector with one parent, appended to `out`; false, with
// `failure` set, when they do not combine. The nesting selectors of `nested`
// are `ampersands`.
bool combine(std::string_view parent, std::span<const ComponentValue* const> ampersands, std::string_view nestedText,
             std::string& out, std::string& failure) {
    if (ampersands.empty()) {
        out.append(parent);
        out += ' ';
        out.append(nestedText);
        return true;
    }
    std::size_t copied = 0;
    for (const ComponentValue* ampersand : ampersands) {
        // The offset holds only because the "&" and nestedText are views of the same source text.
        std::size_t at = static_cast<std::size_t>(ampersand->source.data() - nestedText.data());
        if (followsSimpleSelector(nestedText, at) && (isComplex(parent) || startsWithTypeSelector(parent))) {
            failure = "the parent selector \"" + std::string(parent) + "\" cannot join \"" +
                      std::string(nestedText) + "\" without :is()";
            // `out` may already hold part of this selector, so callers must look at the failure
            // before they use the text.
            return false;
        }
        // With parent ".a", "& + &" has its "&" at 0 and 4: the second step copies " + " from
        // offset 1, which makes ".a + .a".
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
    SelectorNesting nesting;
    return nesting.nest(parents, nestedPrelude);
}

const NestedSelectors& SelectorNesting::nest(std::span<const std::string_view> parents,
                                             const ComponentValues& nestedPrelude) {
    result_.text.clear();
    result_.lengths.clear();
    result_.failure.clear();
    splitAtCommas(nestedPrelude, items_);
    // Checked before any text is built. 32 parents with 32 items make 1024 and pass; 33 with 32
    // make 1056 and fail.
    if (parents.size() * items_.size() > kMaxNestedSelectors) {
        result_.failure = "more than " + std::to_string(kMaxNestedSelectors) + " selectors when multiplied out";
        return result_;
    }
    for (std::string_view parent : parents) {
        for (std::span<const ComponentValue> item : items_) {
            std::string_view text = sourceOf(item);
            if (text.empty()) {
                result_.failure = "an empty selector in the list";
                return result_;
            }
            ampersands_.clear();
            collectNestingSelectors(item, ampersands_);
            if (!result_.lengths.empty()) result_.text += ", ";
            // Taken after the separator, so a length never counts ", ": parent "a" with "b, c"
            // gives "a b, a c" and the lengths 3 and 3.
            const std::size_t start = result_.text.size();
            if (!combine(parent, ampersands_, text, result_.text, result_.failure)) return result_;
            result_.lengths.push_back(result_.text.size() - start);
        }
    }
    return result_;
}

// An empty selector at the start adds no ", " (a list never starts with one).
void appendJoined(std::string& out, std::span<const std::string_view> selectors) {
    const std::size_t start = out.size();
    for (std::string_view selector : selectors) {
        if (out.size() > start) out += ", ";
        out += selector;
    }
}

std::string joinSelectors(std::span<const std::string_view> selectors) {
    std::string out;
    appendJoined(out, selectors);
    return out;
}

// Takes the selectors off the front of the text one by one, following appendJoined: a separator is
// expected only once something has been taken off. The spacing must match exactly, so "a,b" is not
// the list of "a" and "b".
bool isListOf(std::string_view text, std::span<const std::string_view> selectors) {
    const std::size_t length = text.size();
    for (std::string_view selector : selectors) {
        if (text.size() < length) {
            if (!text.starts_with(", ")) return false;
            text.remove_prefix(2);
        }
        if (!text.starts_with(selector)) return false;
        text.remove_prefix(selector.size());
    }
    return text.empty();
}

}  // namespace cssfilter::lower
