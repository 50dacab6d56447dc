// The commands of the cssfilter program, one function each. Every function
// returns the process exit status on success and raises CommandFailure
// (cli/host/command_failure.h) when it gives up; main() prints the failure's one
// line and exits with its status.
#pragma once

#include <string>

#include "cli/host/css_encoding.h"

namespace cssfilter::cli {

// Options shared by the commands that read one input and write one output.
struct InOut {
    std::string input = "-";  // a file, or "-" for standard input
    std::string output;       // a file; empty or "-" for standard output
    CssEncoding encoding = CssEncoding::Auto;
    bool skipRefused = false;  // export, convert: leave out the styles whose names export refuses
};

// CSS text in, the importer block's used bytes out.
int runImport(const InOut& options);

// Host data in (an export container, or an importer block that is wrapped
// into one first), CSS text out: through a file handle with -o, through
// memory output to standard output otherwise.
int runExport(const InOut& options);

// CSS text in, CSS text out: import, wrap, export.
int runConvert(const InOut& options);

struct DumpOptions {
    std::string input = "-";
    bool json = false;
};

// Host data decoded for a person, or as JSON.
int runDump(const DumpOptions& options);

struct CheckOptions {
    std::string input = "-";
    CssEncoding encoding = CssEncoding::Auto;
};

// What the reader drops from a style sheet, with line:column and reason.
int runCheck(const CheckOptions& options);

struct InfoOptions {
    bool json = false;
};

// The GetFilterInfo record, decoded.
int runInfo(const InfoOptions& options);

struct DemoOptions {
    std::string input;  // empty: the bundled example
    CssEncoding encoding = CssEncoding::Auto;
};

// The bundled example (or any style sheet) through import, dump and export.
int runDemo(const DemoOptions& options);

}  // namespace cssfilter::cli
