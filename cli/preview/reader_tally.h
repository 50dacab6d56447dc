// What the reader kept of a style sheet, counted one way for `check` and
// for the preview, from the reports of the reader's observer:
//
// - rules: those the reader keeps, the styles their selectors name (each
//   selector text once), and the pieces it drops outside declarations
//   (at-rules, selectors without a block, blocks without a selector, empty
//   blocks);
// - declarations: each declaration as written in a rule the reader keeps,
//   once (a shorthand is one declaration however many it gives, and one
//   shared by several selectors counts once): kept whole when nothing of it
//   is dropped, in part when some of it is kept and some dropped (a word of
//   a shorthand, one of its values), dropped when nothing of it is kept.
#pragma once

#include <cstddef>
#include <string>

namespace cssfilter::cli {

struct ReaderTally {
    std::size_t rules = 0;
    std::size_t styles = 0;
    std::size_t droppedRules = 0;
    std::size_t declarations = 0;
    std::size_t keptWhole = 0;
    std::size_t keptInPart = 0;
    std::size_t dropped = 0;

    // One declaration as written: how many declarations it gave and how
    // many drops the reader reported for it.
    void countDeclaration(std::size_t kept, std::size_t drops);
};

// The tally in one line that says what it counts, e.g. "the reader keeps
// 3 rules (3 styles) and drops 0; of the 11 declarations written in the
// rules it keeps, 10 are kept whole, 0 in part, 1 dropped".
std::string tallyLine(const ReaderTally& tally);

}  // namespace cssfilter::cli
