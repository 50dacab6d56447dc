// How the command hands the bytes of a CSS file to WF_Import.
//
// The filter reads three kinds of text: UTF-16 that begins with a byte-order
// mark (FF FE little-endian, FE FF big-endian), narrow text that begins with
// the UTF-8 byte-order mark (EF BB BF) as UTF-8, and any other narrow text
// in the ANSI code page. Real files often carry no mark, so the command
// recognises what it can and puts the mark in front itself:
//
//   auto    a byte-order mark decides; else a text whose zero bytes show it
//           to be UTF-16 gets the mark of its byte order; else a valid UTF-8
//           text with bytes above 0x7F gets the UTF-8 mark; else the bytes
//           go as they are (ASCII, or text already in the ANSI code page)
//   utf-8   the UTF-8 mark, unless the text begins with it
//   utf-16  a UTF-16 mark, unless the text begins with one: the byte order
//           its zero bytes show, little-endian when they show none
//   ansi    the bytes exactly as they are, as a word processor passes them
#pragma once

#include <cstddef>
#include <string_view>

#include "base/little_endian.h"
#include "cli/host/css_encoding.h"

namespace cssfilter::cli {

// What WF_Import reads a text as, by its first bytes.
enum class TextForm { Narrow, Utf8, Utf16LittleEndian, Utf16BigEndian };

struct InputReading {
    std::string_view mark;  // the bytes to put in front of the text; empty for none
    TextForm form;          // what the filter reads the text, mark included, as
};

InputReading readingOf(ConstBytes text, CssEncoding encoding);

// The form the filter gives a text that begins with these bytes.
TextForm formOf(ConstBytes text);

// Whether the zero bytes of a text without a mark show it to be UTF-16, as
// `auto` takes it.
bool looksLikeUtf16WithoutMark(ConstBytes text);

inline bool isUtf16(TextForm form) { return form == TextForm::Utf16LittleEndian || form == TextForm::Utf16BigEndian; }

}  // namespace cssfilter::cli
