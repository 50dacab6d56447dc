// The parser of modern CSS: tokens into component values, declarations and
// rules, as CSS Syntax Level 3 reads them with CSS Nesting (a block holds
// declarations and nested rules alike).
//
// Every entry point takes UTF-8 bytes (a leading byte-order mark is
// dropped); what it gives holds views of that text, which must outlive it.
// A sheet's or a block's pieces live in memory that its result owns.
// Nothing here recurses deeper than kMaxNestingDepth: a block nested deeper
// is read past as a whole and reported as a problem.
#pragma once

#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

inline constexpr int kMaxNestingDepth = 64;

// A piece of the text that the parser could not use.
struct SyntaxProblem {
    SourcePosition position;
    std::string_view text;
    std::string reason;
};

// The memory that the pieces of one parse are made in, freed as a whole.
using ParseMemory = std::unique_ptr<std::pmr::monotonic_buffer_resource>;

// A result moves, but is never assigned to: the pieces it had would outlive
// their memory.
struct ParsedRules {
    ParsedRules() = default;
    ParsedRules(ParsedRules&&) = default;
    ParsedRules& operator=(ParsedRules&&) = delete;

    ParseMemory memory = std::make_unique<std::pmr::monotonic_buffer_resource>();  // first: it outlives the pieces
    Rules rules{memory.get()};
    std::vector<SyntaxProblem> problems;
};

struct ParsedBlock {
    ParsedBlock() = default;
    ParsedBlock(ParsedBlock&&) = default;
    ParsedBlock& operator=(ParsedBlock&&) = delete;

    ParseMemory memory = std::make_unique<std::pmr::monotonic_buffer_resource>();  // first: it outlives the pieces
    std::pmr::vector<Declaration> declarations{memory.get()};
    Rules rules{memory.get()};
    std::pmr::vector<BlockItem> order{memory.get()};
    std::vector<SyntaxProblem> problems;
};

// What a caller leaves unread, to spare the building of what it would drop.
struct ParseOptions {
    // Whether to read the block of an at-rule whose name and prelude are
    // read. When not, the block is passed over whole: `hasBlock` and
    // `blockSource` are set, nothing in it is parsed or reported.
    std::function<bool(const Rule&)> readsAtRuleBlock;
    // Whether to build the value of a declaration of this name (as written).
    // When not, the value is read past: the declaration has its name,
    // `source` and `position`, an empty `value` and no `important`. Custom
    // property values are always built.
    std::function<bool(std::string_view name)> readsDeclarationValue;
};

// A whole style sheet ("<!--" and "-->" between rules are passed over).
ParsedRules parseStyleSheet(std::string_view utf8, const ParseOptions& options = {});
// A list of rules, as in a block of an at-rule at the top level.
ParsedRules parseRuleList(std::string_view utf8);
// The contents of a block: declarations and nested rules.
ParsedBlock parseBlockContents(std::string_view utf8);
// One rule alone: nothing but white space may surround it.
std::optional<Rule> parseOneRule(std::string_view utf8);
// One declaration: the whole text is its name, ":" and value.
std::optional<Declaration> parseOneDeclaration(std::string_view utf8);
ComponentValues parseComponentValueList(std::string_view utf8);
// One component value alone, white space around it allowed.
std::optional<ComponentValue> parseOneComponentValue(std::string_view utf8);

}  // namespace cssfilter::lower
