// Calls of the two conversions as a host makes them, with everything that
// comes back copied out and every returned block freed again, so that a
// check can look at the results without owning any global memory.
#pragma once

#include <cstdint>
#include <string>

#include "cssfilter.h"
#include "fuzz/host_container.h"

namespace cssfilter::fuzzing {

// A handle value that no call returns: shows whether an output was stored.
HGLOBAL untouchedHandle();

Bytes globalBlockBytes(HGLOBAL block);

// A new movable block holding `bytes`; with `guarded`, its last byte is the
// last one of a page and the next page is inaccessible.
HGLOBAL newGlobalBlock(ConstBytes bytes, bool guarded = false);

struct ImportOutcome {
    std::uint16_t code = 0;
    bool stored = false;  // a handle was stored through outBlock
    Bytes block;          // the returned block's bytes
};

// With `failMemoryAfter` not negative, global memory fails inside the call
// after that many successes (platform_testing::failGlobalMemoryAfter).
ImportOutcome importText(const char* text, long failMemoryAfter = -1);

struct ExportOutcome {
    std::uint16_t code = 0;
    bool stored = false;
    Bytes block;                          // memory output: the block's bytes
    std::string text;                     // the CSS text (file or block)
    std::uint32_t bytesWritten = 0xFEEDFACE;  // untouched unless stored
    unsigned hostLocks = 0;               // lock count of the host block afterwards
    bool hostUnchanged = true;            // the host block's bytes after the call
};

enum class Output { Memory, File };

struct ExportRequest {
    Output output = Output::Memory;
    bool askForCount = true;
    bool guardHostBlock = false;
    bool passHostRecord = false;  // a readable 426-byte host record
    long failMemoryAfter = -1;    // as for importText
};

ExportOutcome exportHostData(ConstBytes host, const ExportRequest& request = {});

}  // namespace cssfilter::fuzzing
