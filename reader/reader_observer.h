// An optional listener that the reader tells about every piece of the input
// it drops, and why. The exports never pass one (the filter writes no log);
// tools use it to explain to a person why a declaration did not arrive.
// It only listens: the reader runs the same code and builds the same style
// sheet with or without one; without one, a report costs one null test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cssfilter {

// What each report carries as `text` and `offset`:
enum class DropReason {
    AtRuleSkipped,          // an at-rule statement or block: its prelude, where it starts
    PreludeDiscarded,       // a prelude cut off by ";" or left without a block: the prelude
    BlockWithoutSelectors,  // a block whose prelude was empty: the block body
    EmptyBlock,             // a block with nothing in it, so its selectors make no rule:
                            // the prelude, where it starts
    UnknownProperty,        // a property name the keyword table does not know: the name
                            // as collected, where its declaration starts
    IncompleteDeclaration,  // a declaration without ":" or with nothing kept on one side:
                            // the side that is there, where the declaration starts
    ValueRejected,          // a value its property does not accept (a font-family list
                            // whose first family is empty among them): the trimmed
                            // value, where its declaration starts
    ShorthandWordUnused,    // a word of a shorthand value that fits no longhand: the word,
                            // where the shorthand's declaration starts
};

struct DroppedPiece {
    DropReason reason;
    std::size_t offset;          // byte offset of the piece in the parsed text; for a piece
                                 // whose first characters were dropped (comments, control
                                 // characters), the offset of its first kept character
    std::string_view text;       // the piece as the reader kept it (valid only during the call)
    std::int16_t property = -1;  // for declarations: the property id, -1 if none
};

// One declaration as written (a pair of a block, up to its ";"), once the
// reader is done with it: every pair with something on either side of its
// ":" is reported, after the drops it caused. A pair of which nothing is kept
// has at least one drop.
struct ReadDeclaration {
    std::size_t offset;   // where it starts, as for its drops
    std::size_t kept;     // the declarations it gave (a shorthand gives several)
    std::size_t dropped;  // the drops reported for it
};

class ReaderObserver {
public:
    virtual ~ReaderObserver() = default;
    virtual void dropped(const DroppedPiece& piece) = 0;
    // Most listeners want only the drops.
    virtual void declarationRead(const ReadDeclaration&) {}
};

}  // namespace cssfilter
