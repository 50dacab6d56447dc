// The parser of modern CSS: tokens into component values, declarations and
// rules, as CSS Syntax Level 3 reads them with CSS Nesting (a block holds
// declarations and nested rules alike).
//
// Every entry point takes UTF-8 bytes (a leading byte-order mark is
// dropped); what it gives holds views of that text, which must outlive it.
// The pieces live in memory that the result owns, and the values and
// selector lists built on first use are built there too: the result must
// outlive every use of its pieces.
// Nothing here recurses deeper than kMaxNestingDepth: a block nested deeper
// is read past as a whole and reported as a problem.
#pragma once

#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lower/syntax/component_value.h"
#include "lower/syntax/parse_arena.h"

namespace cssfilter::lower {

inline constexpr int kMaxNestingDepth = 64;

// A piece of the text that the parser could not use.
struct SyntaxProblem {
    SourcePosition position;
    std::string_view text;
    std::string reason;
};

// The memory that the pieces of one parse are made in, freed as a whole.
using ParseMemory = std::unique_ptr<ParseArena>;

// What every result holds first: the memory that its pieces live in. A
// result moves, but is never assigned to: the pieces it had would outlive
// their memory.
struct ParseResult {
    ParseResult() = default;
    ParseResult(ParseResult&&) = default;
    ParseResult& operator=(ParseResult&&) = delete;

    ParseMemory memory = std::make_unique<ParseArena>();
};

// The lists of a sheet or a block are made in the result's memory and
// released with it, never destroyed one piece at a time.
struct ParsedRules : ParseResult {
    Rules rules;
    std::vector<SyntaxProblem> problems;
};

struct ParsedBlock : ParseResult {
    std::span<const Declaration> declarations;
    Rules rules;
    std::span<const BlockItem> order;
    std::vector<SyntaxProblem> problems;
};

// One piece read alone (a rule, a declaration, a component value), or none;
// read as an optional.
template <typename Piece>
struct ParsedPiece : ParseResult {
    bool has_value() const { return piece.has_value(); }
    explicit operator bool() const { return piece.has_value(); }
    const Piece& operator*() const { return *piece; }
    const Piece* operator->() const { return &*piece; }

    std::optional<Piece> piece;
};

// A list of component values read alone.
struct ParsedValues : ParseResult {
    ComponentValues values{memory->memory()};
};

// What a caller leaves unread, to spare the building of what it would drop.
struct ParseOptions {
    // Whether to read the block of an at-rule whose name and prelude are
    // read. When not, the block is passed over whole: `hasBlock` and
    // `blockSource` are set, nothing in it is parsed or reported. Either
    // way the answer is kept in the rule (`Rule::blockReadAnswer`).
    std::function<bool(const Rule&)> readsAtRuleBlock;
    // Whether the value of a declaration of this name (as written) is
    // wanted. When not, the declaration has its name, `source` and
    // `position`, an empty value() and no `important`. A value wanted is
    // built when first asked for.
    std::function<bool(std::string_view name)> readsDeclarationValue;
    // Whether values, preludes and blocks left out are read past token by
    // token only, and declarations' names and what is between them read by
    // tokens, never by their bytes: the plain reading, which the byte
    // scanner (read_past_scanner.h) is checked against.
    bool readsPastByTokens = false;
    // Whether rules, declarations and problems are given their line and
    // column. When not, each has the first place ({1, 1}) and the line
    // breaks are never counted: for a caller that shows no place.
    bool notesPositions = true;
};

// A whole style sheet ("<!--" and "-->" between rules are passed over).
ParsedRules parseStyleSheet(std::string_view utf8, const ParseOptions& options = {});
// A list of rules, as in a block of an at-rule at the top level.
ParsedRules parseRuleList(std::string_view utf8, const ParseOptions& options = {});
// The contents of a block: declarations and nested rules.
ParsedBlock parseBlockContents(std::string_view utf8, const ParseOptions& options = {});
// One rule alone: nothing but white space may surround it.
ParsedPiece<Rule> parseOneRule(std::string_view utf8, const ParseOptions& options = {});
// One declaration: the whole text is its name, ":" and value.
ParsedPiece<Declaration> parseOneDeclaration(std::string_view utf8, const ParseOptions& options = {});
ParsedValues parseComponentValueList(std::string_view utf8);
// One component value alone, white space around it allowed.
ParsedPiece<ComponentValue> parseOneComponentValue(std::string_view utf8);

// The selectors of a qualified rule's list as written, each without the
// white space around it, split at the commas outside blocks: views of the
// same text as those of its prelude(), read from the tokens without building
// the prelude.
std::vector<std::string_view> selectorTextsOf(const Rule& qualifiedRule);

}  // namespace cssfilter::lower
