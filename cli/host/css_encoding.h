// The `--encoding` option of the commands that read or write CSS text.
//
// On input it decides how the command hands a file's bytes to WF_Import,
// which reads narrow text in the ANSI code page, narrow text that begins
// with the UTF-8 byte-order mark as UTF-8, and UTF-16 with a byte-order
// mark (cli/host/input_encoding.h). On output it decides how the filter's ANSI
// text is written (cli/host/output_encoding.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cssfilter::cli {

enum class CssEncoding {
    Auto,   // input: a byte-order mark, else UTF-16 or UTF-8 recognised, else the bytes; output: UTF-8
    Utf8,   // input read as UTF-8; output UTF-8
    Utf16,  // input read as UTF-16; output (export) UTF-16LE with a byte-order mark
    Ansi,   // the bytes exactly as they are, both ways, as a word processor would pass them
};

// The option's words, in the order of the enumeration.
std::vector<std::string> cssEncodingNames();

// The encoding a word names, in any letter case.
std::optional<CssEncoding> cssEncodingNamed(std::string_view name);

}  // namespace cssfilter::cli
