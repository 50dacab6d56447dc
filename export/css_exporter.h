// The per-call object behind WF_Export: reads the host's style data, turns
// each paragraph and character style into one CSS rule and writes the rules
// as CSS text to a file or a new movable global-memory block.
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace cssfilter {

class CssExporter {
public:
    // Stores the arguments; cannot fail.
    CssExporter(HGLOBAL hostBlock, HANDLE outFile, HGLOBAL* outBlock, const void* hostRecord,
                std::uint32_t* bytesWritten);
    CssExporter(const CssExporter&) = delete;
    CssExporter& operator=(const CssExporter&) = delete;
    ~CssExporter();

    // The whole export; completes or raises a FilterError.
    void run();

private:
    HGLOBAL hostBlock_;
    HANDLE outFile_;
    HGLOBAL* outBlock_;
    const void* hostRecord_;
    std::uint32_t* bytesWritten_;
};

}  // namespace cssfilter
