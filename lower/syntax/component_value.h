// The pieces of a modern style sheet as the lowering sees them: tokens,
// component values (a token, a function with its arguments, or a block),
// declarations and rules, each with where it starts in the source.
//
// Every piece keeps a view of its own source text, so that what the lowering
// leaves alone (selectors, most values) is written back exactly as it was.
// The views point into the text that was read: it must outlive the pieces.
//
// The lists (of component values, declarations, rules) take their memory
// from a memory resource: the parser gives them the one that its result
// owns, so that a whole sheet's pieces are made without a heap allocation
// each and freed at once. Lists made without one use the heap.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace cssfilter::lower {

// A place in the source: line and column count from 1, the column in bytes.
struct SourcePosition {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
};

enum class TokenKind : std::uint8_t {
    Ident,
    Function,      // the name and its "(" ; as a component value, see ComponentValue::Kind::Function
    AtKeyword,
    Hash,
    String,
    BadString,
    Url,
    BadUrl,
    Delim,
    Number,
    Percentage,
    Dimension,
    Whitespace,
    Cdo,
    Cdc,
    Colon,
    Semicolon,
    Comma,
    OpenSquare,
    CloseSquare,
    OpenParen,
    CloseParen,
    OpenCurly,
    CloseCurly,
    EndOfFile,
};

// The members are in the order that packs them closest: a sheet's pieces
// hold one token per few bytes of its text.
struct Token {
    // Ident, Function, AtKeyword, Hash, String, Url: the value with escapes
    // resolved. Dimension: the unit. Delim: the one code point, in UTF-8.
    // A view of the source, or of `unescapedValue` where escapes (or a zero
    // byte) make the value differ from what is written.
    std::string_view value;
    // Owns the value when it is not the source's text; shared, so that a
    // copied token's view stays valid. Null for nearly every token.
    std::shared_ptr<const std::string> unescapedValue;
    std::string_view source;  // the token's text as written
    SourcePosition position;
    // Number, Percentage, Dimension.
    double number = 0;
    TokenKind kind = TokenKind::EndOfFile;
    bool isInteger = false;
    // Hash: "id" rather than "unrestricted".
    bool isIdHash = false;
};

// A token, a function with its arguments, or a simple block ([ ], ( ), { })
// with its contents.
struct ComponentValue {
    enum class Kind : std::uint8_t { Token, Function, Block };

    ComponentValue() = default;
    explicit ComponentValue(std::pmr::memory_resource* memory) : children(memory) {}

    Token token;                                // Token: the token; Function: the Function token; Block: the opening token
    std::pmr::vector<ComponentValue> children;  // Function: the arguments; Block: the contents
    std::string_view source;                    // the whole text as written, from its first byte to its last
    Kind kind = Kind::Token;
    // Where it starts: token.position.

    bool isToken(TokenKind k) const { return kind == Kind::Token && token.kind == k; }
};

using ComponentValues = std::pmr::vector<ComponentValue>;

struct Declaration {
    Declaration() = default;
    explicit Declaration(std::pmr::memory_resource* memory) : value(memory) {}

    std::string name;          // as written, escapes resolved (custom property names keep their case)
    ComponentValues value;     // white space at both ends and the priority marker removed
    bool important = false;
    std::string_view source;   // from the name to the end of the value, the priority marker included
    SourcePosition position;
};

struct Rule;
using Rules = std::pmr::vector<Rule>;

// What comes next in a block, in source order: the next of its declarations
// or the next of its nested rules.
enum class BlockItem : std::uint8_t { Declaration, Rule };

// A qualified rule (a selector and its block) or an at-rule. The block of
// either holds declarations and nested rules in source order; `order` tells
// how they interleave.
struct Rule {
    enum class Kind : std::uint8_t { Qualified, At };

    Rule() = default;
    explicit Rule(std::pmr::memory_resource* memory)
        : prelude(memory), declarations(memory), rules(memory), order(memory) {}

    Kind kind = Kind::Qualified;
    std::string atName;        // At: the name without "@", escapes resolved
    ComponentValues prelude;   // Qualified: the selector list; At: what comes before the block or ";"
    std::string_view preludeSource;  // white space at both ends removed
    bool hasBlock = false;
    std::string_view blockSource;    // the block's text between its braces
    std::pmr::vector<Declaration> declarations;
    Rules rules;
    std::pmr::vector<BlockItem> order;    // one entry per declaration and nested rule
    SourcePosition position;
};

}  // namespace cssfilter::lower
