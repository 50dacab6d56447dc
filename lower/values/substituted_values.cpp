/*
 * Moves the walk between runs: a run that ends gives way to the one saved last, and a var() saves
 * the current run and starts its replacement.
 */
#include "lower/values/substituted_values.h"

#include "base/invariant.h"

namespace cssfilter::lower {

const ComponentValue* SubstitutedValues::nextAcrossRuns() {
    while (true) {
        if (at_ == end_) {
            if (outerCount_ == 0) return nullptr;
            const Run& outer = outer_[--outerCount_];
            at_ = outer.at;
            end_ = outer.end;
            continue;
        }
        const ComponentValue& item = *at_++;
        if (scope_ == nullptr || !CustomProperties::isReference(item)) return &item;
        std::span<const ComponentValue> replacement;
        if (noted_ == nullptr || !noted_->find(item, replacement)) replacement = scope_->replacementOf(item);
        requireInvariant(outerCount_ < kMostOuterRuns, "a substituted value nests no deeper than its check allows");
        // at_ is already past the var(), so the walk resumes behind it. An empty replacement ends
        // at once, and the loop comes back here.
        outer_[outerCount_++] = {at_, end_};
        at_ = replacement.data();
        end_ = replacement.data() + replacement.size();
    }
}

}  // namespace cssfilter::lower
