// The CSS text that WF_Export writes for a container, handed on to a file
// or to standard output.
//
// With a named regular file (or a new one) the filter writes through a file
// handle: the text goes to a temporary file next to it, which replaces it
// only when the export succeeded. Standard output, and a file that is a
// device or a pipe (which cannot be cut at a position, as the file path
// requires), get the text through memory output.
//
// The filter's text is in the ANSI code page; it is written in `encoding`
// (cli/host/output_encoding.h). An export that fails with 11 names the first
// style it refuses; `skipRefused` leaves every such style out of the
// container first, and tells each on standard error.
#pragma once

#include <string>

#include "cli/host/css_encoding.h"
#include "cli/host/filter_calls.h"

namespace cssfilter::cli {

// `output` is a file; empty or "-" for standard output.
void exportCss(const HostBlock& container, const std::string& output, CssEncoding encoding, bool skipRefused);

}  // namespace cssfilter::cli
