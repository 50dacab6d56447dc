// A CSS file as the command hands it to WF_Import: its bytes behind the
// byte-order mark that `--encoding` puts in front of them (see
// cli/host/input_encoding.h), and the import of them. A failed import says what
// in the text made it fail, where the command can tell.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/host/command_failure.h"
#include "cli/host/css_encoding.h"
#include "cli/host/css_text.h"
#include "cli/host/file_io.h"
#include "cli/host/filter_calls.h"
#include "cli/host/input_encoding.h"
#include "cli/host/line_index.h"

namespace cssfilter::cli {

struct CssInput {
    Bytes bytes;  // the mark, if one is put in front, and the file's bytes
    TextForm form;
};

CssInput cssInputOf(Bytes bytes, CssEncoding encoding);
CssInput readCssInput(const std::string& path, CssEncoding encoding);

// WF_Import on the text of `path` (standard input for "" or "-"), read
// once into the command's own memory, its mark put in front and its zeros
// behind without another copy.
ImportedBlock importCssInput(const std::string& path, CssEncoding encoding);

// The same for bytes already read.
ImportedBlock importCssInput(CssInput input);

// Where a zero byte (in UTF-16, a zero unit) ends the text before the
// input ends: the position in the text the reader parses, and the bytes
// the filter leaves unread.
struct CutShort {
    LineIndex::Position where;
    const char* terminator;  // "zero byte" or "zero unit"
    std::size_t unreadBytes;
};
std::optional<CutShort> cutShortOf(const CssText& text);

// "the 40 bytes after it are not read", and when `text` (the bytes handed
// to the filter) looks like UTF-16 without a mark, that `auto` reads it.
std::string unreadText(const CutShort& cut, ConstBytes text);

// Raises `failure` again; an import's with the cause that `text`, the bytes
// handed to the filter, shows, if any.
[[noreturn]] void failWithCause(const ConversionFailure& failure, ConstBytes text);

// Runs `import`, a call that imports `text`; its failure names the cause.
template <typename Import>
auto namingImportCause(ConstBytes text, Import&& import) -> decltype(import()) {
    try {
        return import();
    } catch (const ConversionFailure& failure) {
        failWithCause(failure, text);
    }
}

}  // namespace cssfilter::cli
