// A list of component values read with each var() in it replaced by what it
// stands for in a scope of custom properties (the resolved value of its
// name, or its fallback), without a copy of either: the walk steps from the
// value into the resolved values and back. The readers of values (words,
// colours, math functions) walk one of these where they would walk the list.
//
// The value must be one that its scope substitutes
// (CustomProperties::substitutes()): then each var() in it stands for
// something, and the walk gives what CustomProperties::substitute() would
// have copied out, item by item.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "lower/syntax/component_value.h"
#include "lower/values/custom_properties.h"
#include "lower/values/noted_replacements.h"

namespace cssfilter::lower {

class SubstitutedValues {
public:
    // Without a scope the values are read as they are. `noted`: what the
    // check of the value found, where it was kept.
    explicit SubstitutedValues(std::span<const ComponentValue> values, const CustomProperties* scope = nullptr,
                               const NotedReplacements* noted = nullptr)
        : scope_(scope), noted_(noted), at_(values.data()), end_(values.data() + values.size()) {}

    // The next component value, or nullptr after the last.
    const ComponentValue* next() {
        // Most items are no function, and so no var().
        if (at_ != end_ && (scope_ == nullptr || at_->kind != ComponentValue::Kind::Function)) return at_++;
        return nextAcrossRuns();
    }

    // The arguments of a function or the contents of a block that next()
    // gave, read in the same scope.
    SubstitutedValues inside(const ComponentValue& value) const {
        return SubstitutedValues(value.children, scope_, noted_);
    }

private:
    struct Run {
        const ComponentValue* at;
        const ComponentValue* end;
    };
    // Besides the run being read: the value itself, a fallback within a
    // fallback for each reference nested in it (substitutes() bounds the
    // nesting); the innermost run may be a resolved value, which holds no
    // var().
    static constexpr std::size_t kMostOuterRuns = CustomProperties::kMaxReferenceDepth + 2;

    const ComponentValue* nextAcrossRuns();

    const CustomProperties* scope_;
    const NotedReplacements* noted_;
    // The run being read.
    const ComponentValue* at_;
    const ComponentValue* end_;
    // The runs to go back to, the innermost last; only the first
    // outerCount_ are set.
    std::size_t outerCount_ = 0;
    std::array<Run, kMostOuterRuns> outer_;
};

}  // namespace cssfilter::lower
