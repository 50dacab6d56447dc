// The check for what cannot happen. Bad input is never an invariant: it
// raises its FilterError where it is read. A broken invariant is a fault of
// this library; checkInvariant throws InvariantBroken, which the exports'
// frame turns into FilterError::General like any other unexpected
// exception, so a fault fails one conversion instead of reading out of
// bounds.
#pragma once

#include <stdexcept>

namespace cssfilter {

class InvariantBroken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// `what` says in a few words what should have held.
inline void checkInvariant(bool holds, const char* what) {
    if (!holds) throw InvariantBroken(what);
}

}  // namespace cssfilter
