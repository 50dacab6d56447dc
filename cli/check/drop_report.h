// The pieces of a style sheet that the reader drops, collected through its
// observer and told for a person: where (line and column of the parsed
// text) and why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reader/reader_observer.h"

namespace cssfilter::cli {

struct Drop {
    DropReason reason;
    std::size_t offset;
    std::string text;
    std::int16_t property;
};

// Keeps a copy of every report (the reader's text is valid only during the
// call).
class DropCollector : public ReaderObserver {
public:
    void dropped(const DroppedPiece& piece) override;
    // The reports in source order (reports of one offset in the order made).
    std::vector<Drop> inSourceOrder() const;

private:
    std::vector<Drop> drops_;
};

// Which count of the summary a drop belongs to.
enum class DropCategory { Rule, Declaration, ShorthandWord };
DropCategory categoryOf(DropReason reason);

// "unknown property", "value rejected", ...
const char* reasonName(DropReason reason);

// The rest of the line: what was dropped and why, e.g.
// "color: 'bluish' is not a value that color accepts".
std::string dropDetail(const Drop& drop);


}  // namespace cssfilter::cli
