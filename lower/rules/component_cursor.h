// Walking a list of component values the way an at-rule's prelude is read:
// one value at a time, white space passed over, words compared without
// regard to ASCII letter case.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

class ComponentCursor {
public:
    explicit ComponentCursor(std::span<const ComponentValue> values) : values_(values) {}

    // The next value that is not white space, or nullptr at the end.
    const ComponentValue* peek() {
        skipWhitespace();
        return index_ < values_.size() ? &values_[index_] : nullptr;
    }
    const ComponentValue* next() {
        const ComponentValue* value = peek();
        if (value != nullptr) ++index_;
        return value;
    }
    bool atEnd() { return peek() == nullptr; }
    // Takes the next value when it is the identifier `lowerWord`.
    bool takeIdent(std::string_view lowerWord) {
        const ComponentValue* value = peek();
        if (value == nullptr || !value->isToken(TokenKind::Ident) ||
            !equalsIgnoringCase(value->token.value, lowerWord))
            return false;
        ++index_;
        return true;
    }
    // Takes the next value when it is the delimiter `delim`, white space
    // in front of it allowed or not.
    bool takeDelim(char delim, bool whitespaceAllowed = true) {
        if (whitespaceAllowed) skipWhitespace();
        if (index_ >= values_.size()) return false;
        const ComponentValue& value = values_[index_];
        if (!value.isToken(TokenKind::Delim) || value.token.value.size() != 1 || value.token.value[0] != delim)
            return false;
        ++index_;
        return true;
    }

private:
    void skipWhitespace() {
        while (index_ < values_.size() && values_[index_].isToken(TokenKind::Whitespace)) ++index_;
    }

    std::span<const ComponentValue> values_;
    std::size_t index_ = 0;
};

// The items of a comma-separated list at the top level of `values`: views
// of it, without the commas; into `items`, which is emptied first, or as a
// list of their own.
void splitAtCommas(std::span<const ComponentValue> values, std::vector<std::span<const ComponentValue>>& items);
std::vector<std::span<const ComponentValue>> splitAtCommas(std::span<const ComponentValue> values);

}  // namespace cssfilter::lower
