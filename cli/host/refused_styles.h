// The styles whose names make WF_Export fail with 11: found with the
// exporter's own name test, named for the user, and left out of the host
// data on request (`--skip-refused`).
//
// Export converts its styles in record order and stops at the first one it
// refuses, so the first of these is the one that failed the export.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/little_endian.h"

namespace cssfilter::cli {

struct RefusedStyle {
    std::size_t index = 0;  // the record's number in the style table, from 1
    std::string name;       // UTF-8
    char character = 0;     // the first character export refuses in the name
};

// The refused styles of an export container, among the records that export
// converts (those with a name, of the paragraph or character kind, but the
// first one named [NORMAL]). Empty for a container that export refuses as
// a whole; the walk stops where export would fail otherwise.
std::vector<RefusedStyle> refusedStyles(ConstBytes container);

// Leaves the styles out of the container: each record keeps its size, so
// that the others keep their numbers (a style names the one it is based on
// by number), but holds nothing else: no name and no kind, which export
// skips. A record based on one of them is based on none.
void leaveOut(MutableBytes container, const std::vector<RefusedStyle>& styles);

// `style 2, "p#intro"`
std::string styleLabel(const RefusedStyle& style);

// `holds "#"`
std::string refusalReason(const RefusedStyle& style);

}  // namespace cssfilter::cli
