/*
 * Maps each `--encoding` word to its CssEncoding in one table, built on the first call and
 * returned by reference.
 */
#include "cli/css_encoding.h"

namespace cssfilter::cli {

const std::map<std::string, CssEncoding>& cssEncodingNames() {
    static const std::map<std::string, CssEncoding> names = {
        {"auto", CssEncoding::Auto},
        {"utf-8", CssEncoding::Utf8},
        {"utf-16", CssEncoding::Utf16},
        {"ansi", CssEncoding::Ansi},
    };
    return names;
}

}  // namespace cssfilter::cli
