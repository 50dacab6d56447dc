// The pieces of a modern style sheet as the lowering sees them: tokens,
// component values (a token, a function with its arguments, or a block),
// declarations and rules, each with where it starts in the source.
//
// Every piece keeps a view of its own source text, so that what the lowering
// leaves alone (selectors, most values) is written back exactly as it was.
// The views point into the text that was read: it must outlive the pieces.
// A declaration's value and a qualified rule's selector list are read past
// and built only when asked for: most selectors are only ever needed as
// text.
//
// The lists (of component values, declarations, rules) take their memory
// from a memory resource: the parser gives them the one that its result
// owns, so that a whole sheet's pieces are made without a heap allocation
// each and freed at once. Lists of component values made without one use
// the heap; a block's lists are views of what the parse made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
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

// A token as the parser keeps it: trivially copied and destroyed. Its text
// as written is the component value's `source`.
struct Token {
    // Ident, Function, AtKeyword, Hash, String, Url: the value with escapes
    // resolved. Dimension: the unit. Delim: the one code point, in UTF-8.
    // A view of the source, or of the parse's memory where escapes (or a
    // zero byte) make the value differ from what is written.
    std::string_view value;
    // Number, Percentage, Dimension.
    double number = 0;
    TokenKind kind = TokenKind::EndOfFile;
    bool isInteger = false;
    // Hash: "id" rather than "unrestricted".
    bool isIdHash = false;
};

struct ComponentValue;
using ComponentValues = std::pmr::vector<ComponentValue>;

// A token, a function with its arguments, or a simple block ([ ], ( ), { })
// with its contents.
struct ComponentValue {
    enum class Kind : std::uint8_t { Token, Function, Block };

    ComponentValue() = default;
    explicit ComponentValue(std::pmr::memory_resource* memory) : children(memory) {}

    Token token;  // Token: the token; Function: the Function token; Block: the opening token
    // The whole text as written, from its first byte to its last (a token's
    // own text; a function or block up to the next token after its end).
    std::string_view source;
    std::pmr::vector<ComponentValue> children;  // Function: the arguments; Block: the contents
    Kind kind = Kind::Token;

    bool isToken(TokenKind k) const { return kind == Kind::Token && token.kind == k; }
};

class ParseArena;

// A list of component values that the parser read past, built from the same
// place of the same text when it is first asked for, into the parse's
// memory; or one built at once. A parse is read by one thread at a time (its
// conversion's), which the building on first use relies on.
//
// Kept small, since a sheet holds one per declaration and rule: the text is
// its start and length, and the list a pointer to one made only when built
// (in the arena, or owned here when given without one).
class LazyComponentValues {
public:
    LazyComponentValues() = default;
    // The memory is where lists given to setBuilt() were made; it is not kept.
    explicit LazyComponentValues(std::pmr::memory_resource* /*memory*/) {}
    LazyComponentValues(const LazyComponentValues& other) { copyFrom(other); }
    LazyComponentValues& operator=(const LazyComponentValues& other);
    LazyComponentValues(LazyComponentValues&& other) noexcept { takeFrom(other); }
    LazyComponentValues& operator=(LazyComponentValues&& other) noexcept {
        if (this != &other) {
            release();
            takeFrom(other);
        }
        return *this;
    }
    ~LazyComponentValues() { release(); }

    // To be built of the component values in the `size` bytes of the
    // arena's text from `offset` (where a token starts), read at nesting
    // `depth`.
    void defer(ParseArena* arena, std::size_t offset, std::size_t size, int depth);
    // Built already: `values`, kept in the arena's memory.
    void setBuilt(ParseArena& arena, ComponentValues values);
    // Built already: `values`, kept here.
    void setBuilt(ComponentValues values);

    const ComponentValues& get() const {
        if (state_ < State::Built) build();
        return *values_;
    }
    // What defer() was given: the arena, the text and the depth.
    ParseArena* arena() const { return arena_; }
    std::string_view text() const { return {textStart_, textSize_}; }
    int depth() const { return depth_; }
    // When it is next built (if it is not built yet), built in the arena's
    // passing memory: for a value read while one rule is lowered and by no
    // one after. The arena forgets it (makes it unbuilt again) when it gives
    // that memory back; a copy or move of it made before then has a list of
    // its own. Only for values of the arena's own pieces, which live as long
    // as it.
    void buildInPassingMemory() const {
        if (state_ == State::Unbuilt) state_ = State::ToBuildPassing;
    }
    // Unbuilt again: the passing memory it was built in is given back.
    void forgetPassingBuild() const {
        values_ = nullptr;
        state_ = State::Unbuilt;
    }

private:
    // The unbuilt states first: get() builds below Built.
    enum class State : std::uint8_t { Unbuilt, ToBuildPassing, Built, BuiltPassing, Owned };

    void build() const;  // in css_parser.cpp
    void release() {
        if (state_ == State::Owned) delete values_;
        values_ = nullptr;
        state_ = State::Unbuilt;
    }
    // What `other` holds: a list kept in the arena shared, one owned by it
    // or in passing memory (which stays with `other`, where the arena
    // forgets it) copied.
    void copyFrom(const LazyComponentValues& other) {
        copyFields(other);
        if (!holdsPlainly()) copyWhatIsHeld(other);
    }
    // The same, but a list owned by `other` taken from it.
    void takeFrom(LazyComponentValues& other) {
        copyFields(other);
        if (holdsPlainly()) return;
        if (state_ != State::Owned) {
            copyWhatIsHeld(other);
            return;
        }
        other.values_ = nullptr;
        other.state_ = State::Unbuilt;
    }
    void copyFields(const LazyComponentValues& other) {
        arena_ = other.arena_;
        values_ = other.values_;
        textStart_ = other.textStart_;
        textSize_ = other.textSize_;
        depth_ = other.depth_;
        state_ = other.state_;
    }
    // Whether a bare copy of the fields holds the same: a text to build
    // from, or a list shared.
    bool holdsPlainly() const { return state_ == State::Unbuilt || state_ == State::Built; }
    void copyWhatIsHeld(const LazyComponentValues& other) {
        if (state_ == State::ToBuildPassing) {
            state_ = State::Unbuilt;
            return;
        }
        values_ = new ComponentValues(*other.values_);
        state_ = State::Owned;
    }

    ParseArena* arena_ = nullptr;
    // Null: not built yet (when the text is empty, the shared empty list).
    mutable const ComponentValues* values_ = nullptr;
    const char* textStart_ = nullptr;
    std::uint32_t textSize_ = 0;
    std::uint8_t depth_ = 0;
    mutable State state_ = State::Unbuilt;
};

struct Declaration {
    Declaration() = default;
    explicit Declaration(std::pmr::memory_resource* /*memory*/) {}

    // White space at both ends and the priority marker removed; built on
    // first use.
    const ComponentValues& value() const { return lazyValue.get(); }

    std::string_view name;     // as written, escapes resolved (custom property names keep their case)
    std::string_view source;   // from the name to the end of the value, the priority marker included
    LazyComponentValues lazyValue;  // what value() gives
    SourcePosition position;
    bool important = false;
};

struct Rule;
// A list of rules made in the parse's memory at its final size.
using Rules = std::span<const Rule>;

// What comes next in a block, in source order: the next of its declarations
// or the next of its nested rules.
enum class BlockItem : std::uint8_t { Declaration, Rule };

// A qualified rule (a selector and its block) or an at-rule. The block of
// either holds declarations and nested rules in source order; `order` tells
// how they interleave.
struct Rule {
    enum class Kind : std::uint8_t { Qualified, At };

    Rule() = default;
    explicit Rule(std::pmr::memory_resource* /*memory*/) {}

    // Qualified: the selector list, built on first use; At: what comes
    // before the block or ";".
    const ComponentValues& prelude() const { return lazyPrelude.get(); }

    Kind kind = Kind::Qualified;
    bool hasBlock = false;
    // At, with a block, where the parser was given ParseOptions::
    // readsAtRuleBlock: what it answered for this rule.
    std::optional<bool> blockReadAnswer;
    std::string_view atName;   // At: the name without "@", escapes resolved
    LazyComponentValues lazyPrelude;  // what prelude() gives
    std::string_view preludeSource;  // white space at both ends removed
    // Qualified, with commas outside blocks in the prelude: the selectors as
    // written, each without the white space around it (empty: a single one,
    // `preludeSource`). In the parse's memory.
    std::span<const std::string_view> selectorTexts;
    std::string_view blockSource;    // the block's text between its braces
    // The block's lists, in the parse's memory.
    std::span<const Declaration> declarations;
    Rules rules;
    std::span<const BlockItem> order;    // one entry per declaration and nested rule
    SourcePosition position;
};

}  // namespace cssfilter::lower
