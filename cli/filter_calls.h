// The host side of the filter's C ABI: the CSS text and the host data put
// into the form the exports expect, the calls, and the returned movable
// blocks read and freed. A failed call raises CommandFailure with the
// conversion's code as exit status.
#pragma once

#include "cli/file_io.h"

namespace cssfilter::cli {

// WF_Import on the text as it is (narrow, or UTF-16 with a byte-order
// mark); returns the importer block's used bytes (its totalBytes).
Bytes importCss(const Bytes& cssText);

// The host data as WF_Export reads it: an export container unchanged, an
// importer block wrapped into one (tools/hostblock/container_wrapper.h).
Bytes asExportContainer(const Bytes& hostData);

// WF_Export to memory output; returns the CSS text without its zero byte.
Bytes exportToMemory(const Bytes& container);

// WF_Export through a file handle: the descriptor, positioned where the
// text is to go (the filter cuts the file there first).
void exportToFile(const Bytes& container, int fd);

}  // namespace cssfilter::cli
