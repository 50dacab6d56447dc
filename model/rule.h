// A rule: the selectors of one prelude and the declarations of its block,
// both in source order and owned by the rule.
#pragma once

#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "model/declaration.h"
#include "model/model_arena.h"
#include "model/selector.h"

namespace cssfilter {

// The lists the reader fills keep their buffers in the conversion's arena,
// beside the objects; a rule takes their elements into lists of its own.
using SelectorList = std::vector<std::unique_ptr<Selector>, model_memory::ListAllocator<std::unique_ptr<Selector>>>;
using DeclarationList =
    std::vector<std::unique_ptr<Declaration>, model_memory::ListAllocator<std::unique_ptr<Declaration>>>;

class Rule {
public:
    CSSFILTER_MODEL_OBJECT
    Rule() = default;
    // Takes every element of both lists, which are left empty (with their
    // buffers, so a reader may fill them again).
    Rule(SelectorList&& selectors, DeclarationList&& declarations)
        : selectors_(takeAll(selectors)), declarations_(takeAll(declarations)) {}
    Rule(const Rule&) = delete;
    Rule& operator=(const Rule&) = delete;
    // Declarations go last to first, then selectors last to first.
    ~Rule() {
        while (!declarations_.empty()) declarations_.pop_back();
        while (!selectors_.empty()) selectors_.pop_back();
    }

    std::span<const std::unique_ptr<Selector>> selectors() const { return selectors_; }
    std::span<const std::unique_ptr<Declaration>> declarations() const { return declarations_; }

private:
    // The elements of `from`, in order, in a list of exactly their number
    // (the reader's list keeps its buffer).
    template <typename List>
    static List takeAll(List& from) {
        List taken(std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
        from.clear();
        return taken;
    }

    SelectorList selectors_;
    DeclarationList declarations_;
};

}  // namespace cssfilter
