// What the var() of one value stand for, as the check of its substitution
// found them (CustomProperties::substitutes()), noted for the walk through
// the value that follows (SubstitutedValues), so that each name is looked
// up once. A few are noted; the walk looks up the others again.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

class NotedReplacements {
public:
    void note(const ComponentValue& reference, std::span<const ComponentValue> replacement) {
        if (count_ < noted_.size()) noted_[count_++] = {&reference, replacement};
    }

    // What was noted for `reference`, into `replacement`; false where nothing was.
    bool find(const ComponentValue& reference, std::span<const ComponentValue>& replacement) const {
        // The walk meets the references in the order the check did: the
        // search starts after the last one found.
        for (std::size_t i = 0; i < count_; ++i) {
            const std::size_t place = (next_ + i) % count_;
            if (noted_[place].reference == &reference) {
                replacement = noted_[place].replacement;
                next_ = place + 1;
                return true;
            }
        }
        return false;
    }

private:
    struct Noted {
        const ComponentValue* reference;
        std::span<const ComponentValue> replacement;
    };

    // Only the first count_ are set.
    std::array<Noted, 16> noted_;
    std::size_t count_ = 0;
    mutable std::size_t next_ = 0;
};

}  // namespace cssfilter::lower
