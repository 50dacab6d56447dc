// The per-call object behind WF_Import: takes the caller's CSS text, parses
// it into a style sheet and delivers one host style record per distinct
// selector text in a new movable global-memory block.
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace cssfilter {

class CssImporter {
public:
    // Stores the arguments; cannot fail.
    CssImporter(std::uint32_t a1, std::uint32_t a2, const char* text, HGLOBAL* outBlock, std::uint32_t a5,
                std::uint32_t a6);
    CssImporter(const CssImporter&) = delete;
    CssImporter& operator=(const CssImporter&) = delete;
    ~CssImporter();

    // The whole import; completes or raises a FilterError.
    void run();

private:
    std::uint32_t a1_, a2_;
    const char* text_;
    HGLOBAL* outBlock_;
    std::uint32_t a5_, a6_;
};

}  // namespace cssfilter
