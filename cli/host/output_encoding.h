// The CSS text that the filter writes, as the command hands it on. The
// filter's text is in the ANSI code page (Windows-1252 in the Linux build);
// the command writes it as UTF-8 unless asked for the filter's own bytes.
//
//   auto, utf-8  UTF-8; a text of ASCII only is the filter's bytes
//   utf-16       UTF-16LE behind its byte-order mark (export only)
//   ansi         the filter's bytes, unchanged
#pragma once

#include <string>
#include <string_view>

#include "cli/host/css_encoding.h"
#include "cli/host/file_io.h"

namespace cssfilter::cli {

// ANSI text as UTF-8, each byte through the code page's own table (the
// platform layer's MultiByteToWideChar). Zero bytes are kept.
std::string utf8OfAnsi(std::string_view ansi);

// Whether `encoding` writes these bytes otherwise than they are.
bool changesBytes(const Bytes& ansi, CssEncoding encoding);

// The text in `encoding`: for export, which may write UTF-16.
Bytes encodedOutput(Bytes ansi, CssEncoding encoding);

// The same for the commands whose CSS is UTF-8 or the filter's bytes.
inline CssEncoding utf8UnlessAnsi(CssEncoding encoding) {
    return encoding == CssEncoding::Ansi ? CssEncoding::Ansi : CssEncoding::Utf8;
}

}  // namespace cssfilter::cli
