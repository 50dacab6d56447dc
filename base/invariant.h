// The filter's check for what cannot happen. Bad input of any kind is a
// FilterError (filter_error.h), raised where it is found; an invariant is
// what the code itself guarantees (an offset inside a fixed-size record, a
// table below its largest size, a scanner step that follows a finished
// block). A broken invariant is a fault of the filter, not of its input: it
// throws InvariantBroken, which the conversion frame reports as
// FilterError::General (9), like anything else unforeseen, so that a fault
// fails one conversion instead of reading out of bounds, and which tests can
// tell apart from an error of the input.
#pragma once

#include <stdexcept>

namespace cssfilter {

class InvariantBroken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Throws InvariantBroken with `what` (a text that names the invariant)
// unless `holds`.
constexpr void requireInvariant(bool holds, const char* what) {
    if (!holds) throw InvariantBroken(what);
}

}  // namespace cssfilter
