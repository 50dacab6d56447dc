// The options of the commands: the ones that several commands share, worded
// once (the input and the output file, `--encoding`, `--skip-refused`), and
// a plain flag. Only this file and main.cpp see CLI11: each file that
// includes it sets up and tears down the library's global validators.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "cli/host/css_encoding.h"

namespace CLI {
class App;
}

namespace cssfilter::cli {

// The options of the commands that read one input and write one output.
struct InOut {
    std::string input = "-";  // a file, or "-" for standard input
    std::string output;       // a file; empty or "-" for standard output
    CssEncoding encoding = CssEncoding::Auto;
    bool skipRefused = false;  // export, convert: leave out the styles whose names export refuses
};

// IN, a file or "-" for standard input; `input` keeps its value when IN is
// absent.
void addInput(CLI::App& command, std::string& input, const char* what);

// -o,--output OUT; empty for standard output.
void addOutput(CLI::App& command, std::string& output, const char* what);

// --encoding ENC, one of the words of cssEncodingNames() in any letter case.
void addEncoding(CLI::App& command, CssEncoding& encoding, const char* what);

// How the commands that read CSS text describe --encoding.
extern const char* const kReadingEncoding;

// An option such as --max-styles N that takes a count.
void addCount(CLI::App& command, const char* name, std::size_t& count, const char* what);

// A flag such as --json.
void addFlag(CLI::App& command, const char* name, bool& flag, const char* what);

// --skip-refused, for the commands that end in an export.
void addSkipRefused(CLI::App& command, bool& skipRefused);

// An option NAME VALUE whose value `check` takes (an empty result) or
// refuses (the words of the usage error), shown in the help with its
// default.
void addCheckedOption(CLI::App& command, const char* name, std::string& value, const char* typeName,
                      std::string (*check)(const std::string&), const char* what);

// Each of `options` (already added) may be given only with `flag`.
void requireFlag(CLI::App& command, const char* flag, std::initializer_list<const char*> options);

}  // namespace cssfilter::cli
