// Escaping for the preview page. Every text that comes from the input and
// stands in the page's HTML (its title, the reader's reports outside any
// style) goes through this; the styles themselves are data that the page's
// script puts in as text.
//
// It takes UTF-8 and keeps it as it is, except that characters HTML does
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

}  // namespace cssfilter::cli
