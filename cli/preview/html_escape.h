// Escaping for the preview page. Every text that comes from the input
// (selector names, declarations, values, reader reports) goes through one
// of these before it is part of the page.
//
// Both take UTF-8 and keep it as it is, except that characters HTML does
// not allow in a document (NUL and the other C0 controls but tab, line feed
// and carriage return, DEL, and bytes that are not UTF-8) become U+FFFD, so
// that what reaches the browser is what the page shows.
#pragma once

#include <string>
#include <string_view>

namespace cssfilter::cli {

// For element content: & < > become character references (" and ' as
// well, so that the result is also safe in a quoted attribute).
std::string escapeHtmlText(std::string_view text);

// For a double-quoted attribute value, srcdoc included: the same set.
// A whole document escaped with this is one attribute value, whatever it
// holds.
std::string escapeHtmlAttribute(std::string_view text);

}  // namespace cssfilter::cli
