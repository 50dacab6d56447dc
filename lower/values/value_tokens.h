// The component values of a declaration's value that holds no function and
// no block, read straight from its text token by token, without building
// the value's list: most values (0, 1rem, solid, #fff, 1px solid #ddd) are
// such, and the lowering reads each of them once. The tokens are those that
// building the list would have read, from the same place of the same text.
#pragma once

#include <cstddef>

#include "lower/syntax/component_value.h"
#include "lower/syntax/tokenizer.h"

namespace cssfilter::lower {

class ValueTokens {
public:
    // Whether the value of `declaration` can be read so: it was read past
    // (its text and the parse's memory are at hand) and its text has no "(",
    // "[" or "{", so that each of its component values is a token.
    static bool canRead(const Declaration& declaration);

    // Reads the first token.
    explicit ValueTokens(const Declaration& declaration);

    // Whether the value has no token at all.
    bool empty() const { return done_; }

    // The next component value (a token), or nullptr after the last. The
    // value given is the same object each time, refilled.
    const ComponentValue* next();

private:
    void read();

    Tokenizer tokenizer_;
    std::size_t end_;  // where the value's text ends in the parse's text
    bool done_ = false;
    bool pending_ = false;  // current_ is read and not given yet
    ComponentValue current_;
};

}  // namespace cssfilter::lower
