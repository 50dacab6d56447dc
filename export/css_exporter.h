// The per-call object behind WF_Export: reads the host's style data, turns
// each paragraph and character style into one CSS rule and writes the rules
// as CSS text to a file or a new movable global-memory block.
//
// Everything else it uses is its own, shared with no other export: the
// factory and its arena, the style sheet, the record copy and the sink.
// The host block is borrowed: locked from openHost until destruction, only
// read (the records are copied before the reduction changes them), never
// freed. The output block belongs to the exporter until run hands it over;
// on any failure nothing is stored through outBlock or bytesWritten.
#pragma once

#include <cstdint>

#include "export/host_block_reader.h"
#include "export/output_sink.h"
#include "export/style_records.h"
#include "model/css_factory.h"
#include "model/stylesheet.h"
#include "platform/global_lock.h"
#include "platform/win32.h"

namespace cssfilter {

class CssExporter {
public:
    // Stores the arguments and makes the conversion's factory.
    CssExporter(HGLOBAL hostBlock, HANDLE outFile, HGLOBAL* outBlock, const void* hostRecord,
                std::uint32_t* bytesWritten);
    CssExporter(const CssExporter&) = delete;
    CssExporter& operator=(const CssExporter&) = delete;
    // Unlocks the host block; then the sink frees an output block not
    // handed over.
    ~CssExporter();

    // The whole export; completes or raises a FilterError.
    void run();

private:
    void openHost();
    void exportStyles();
    void convertRecords();
    ConstBytes hostBytes() const;

    // Members are destroyed in reverse order: the host block's lock goes
    // first, then the output block, the record copy and the style sheet,
    // and last the conversion's factory, under which the style sheet's
    // objects live.
    CssFactory factory_;
    Stylesheet styleSheet_;
    HGLOBAL hostBlock_;
    HGLOBAL* outBlock_;
    const void* hostRecord_;
    std::uint32_t* bytesWritten_;
    HostHeader header_;
    std::size_t hostSize_ = 0;
    StyleRecords records_;
    OutputSink sink_;
    // The host block, locked from openHost until destruction, and unlocked
    // first.
    GlobalLockGuard hostLock_{nullptr};
};

}  // namespace cssfilter
