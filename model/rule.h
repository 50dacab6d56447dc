// A rule: the selectors of one prelude and the declarations of its block,
// both in source order and owned by the rule.
#pragma once

#include <memory>
#include <vector>

#include "model/declaration.h"
#include "model/object_pool.h"
#include "model/selector.h"

namespace cssfilter {

// The lists keep their buffers in the object pool, beside the objects.
using SelectorList = std::vector<std::unique_ptr<Selector>, object_pool::ListAllocator<std::unique_ptr<Selector>>>;
using DeclarationList =
    std::vector<std::unique_ptr<Declaration>, object_pool::ListAllocator<std::unique_ptr<Declaration>>>;

class Rule {
public:
    CSSFILTER_POOLED_OBJECT
    Rule() = default;
    Rule(SelectorList selectors, DeclarationList declarations)
        : selectors_(std::move(selectors)), declarations_(std::move(declarations)) {}
    Rule(const Rule&) = delete;
    Rule& operator=(const Rule&) = delete;
    // Declarations go last to first, then selectors last to first.
    ~Rule();

    const SelectorList& selectors() const { return selectors_; }
    const DeclarationList& declarations() const { return declarations_; }

private:
    SelectorList selectors_;
    DeclarationList declarations_;
};

}  // namespace cssfilter
