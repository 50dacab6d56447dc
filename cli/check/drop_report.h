// The pieces of a style sheet that the reader drops, and what it made of
// each declaration as written, collected through its observer for `check`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/preview/reader_tally.h"
#include "reader/reader_observer.h"

namespace cssfilter::cli {

struct Drop {
    DropReason reason;
    std::size_t offset;
    std::string text;
    std::int16_t property;
};

// Keeps a copy of every drop (the reader's text is valid only during the
// call) and counts the declarations and the pieces dropped outside them.
class DropCollector : public ReaderObserver {
public:
    void dropped(const DroppedPiece& piece) override;
    void declarationRead(const ReadDeclaration& declaration) override;

    // The reports in source order (reports of one offset in the order made).
    std::vector<Drop> inSourceOrder() const;
    // The declarations and dropped rules counted; the caller adds the rules
    // and styles kept.
    const ReaderTally& tally() const { return tally_; }

private:
    std::vector<Drop> drops_;
    ReaderTally tally_;
};

}  // namespace cssfilter::cli
