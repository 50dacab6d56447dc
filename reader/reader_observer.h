// An optional listener that the reader tells about every piece of the input
// it drops, and why. The exports never pass one (the filter writes no log);
// tools use it to explain to a person why a declaration did not arrive.
// When no observer is given, reporting costs one null test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cssfilter {

enum class DropReason {
    AtRuleSkipped,         // an at-rule statement or block
    PreludeDiscarded,      // a prelude cut off by ";" or left without a block
    BlockWithoutSelectors,  // a block whose prelude gave no selector
    UnknownProperty,       // a property name the keyword table does not know
    ValueRejected,         // a value its property does not accept
    ShorthandWordUnused,   // a word of a shorthand value that fits no longhand
};

struct DroppedPiece {
    DropReason reason;
    std::size_t offset;          // byte offset of the piece in the parsed text
    std::string_view text;       // the piece (valid only during the call)
    std::int16_t property = -1;  // for declarations: the property id, -1 if none
};

class ReaderObserver {
public:
    virtual ~ReaderObserver() = default;
    virtual void dropped(const DroppedPiece& piece) = 0;
};

}  // namespace cssfilter
