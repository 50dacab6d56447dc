// A modern style sheet's rules as the flat list of style rules that the
// filter reads, in the order of the cascade.
//
// @media and @supports blocks that hold are unwrapped in place, the others
// left out; @layer blocks are unwrapped and their rules ordered by layer
// (the rules outside every layer last); nested rules become rules of their
// own with full selectors (lower/rules/nesting.h), and the declarations of
// a block that follow a nested rule a rule of their own after it, so the
// order of the declarations stays that of the source. Every other at-rule
// is left out. What is left out is reported with its reason, where the
// options list what is left out.
#pragma once

#include <memory>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

#include "lower/lowering_options.h"
#include "lower/rules/at_rule_blocks.h"
#include "lower/rules/supports_condition.h"
#include "lower/syntax/component_value.h"
#include "lower/values/declaration_lowering.h"

namespace cssfilter::lower {

// The declarations of a flat rule: a run of one block's declarations in
// the parsed sheet, those between two of its nested rules (or all of
// them), which lie next to each other there. Read one after another, as
// the declarations' addresses.
class DeclarationRun {
public:
    class Iterator {
    public:
        explicit Iterator(const Declaration* at) : at_(at) {}
        const Declaration* operator*() const { return at_; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const Declaration* at_;
    };

    DeclarationRun() = default;
    DeclarationRun(const Declaration* first, std::size_t count) : first_(first), count_(count) {}

    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(first_ + count_); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    const Declaration* first_ = nullptr;
    std::size_t count_ = 0;
};

// A flat rule shows what it holds: a top-level rule's selectors are views
// of the source, a nested rule's full selectors views of the text that
// FlatRules owns, its declarations those of the parsed sheet (where it
// starts is where its first declaration does).
struct FlatRule {
    std::string_view selectorText;  // as written, or the full selectors of a nested rule
    std::span<const std::string_view> selectors;  // each selector of the list alone
    DeclarationRun declarations;    // never empty
};

// The flat rules, and what their selectors show. It moves, and its rules
// stay valid when it does.
struct FlatRules {
    std::unique_ptr<std::pmr::monotonic_buffer_resource> memory =
        std::make_unique<std::pmr::monotonic_buffer_resource>();  // selectors and nested selector texts
    std::vector<FlatRule> rules;
};

// The pieces left out go to `dropped` when the options list what is left
// out; else they are not even described. The at-rules' blocks are read as
// `blocks` answers, which may have answered the reader already.
FlatRules flattenRules(const Rules& rules, AtRuleBlocks& blocks, std::vector<DroppedPiece>& dropped);
FlatRules flattenRules(const Rules& rules, const LoweringOptions& options, const DeclarationTest& readsDeclaration,
                       std::vector<DroppedPiece>& dropped);

}  // namespace cssfilter::lower
