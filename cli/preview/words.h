// The preview's sentences (why the reader dropped a piece is said in
// drop_words.h, as `check` says it): why a declaration is lost on the trip, what a changed value has gone through,
// and why export adds a declaration nobody wrote. Plain text (UTF-8 where it
// quotes the input); the page escapes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/preview/source_sheet.h"

namespace cssfilter::cli {

// What the trip knows about the style a declaration belongs to.
struct StyleTrip {
    std::uint16_t kind = 1;    // 1 paragraph, 2 character, 0 neither
    bool hasFrame = false;     // a table-like style whose box lives in a frame
    bool bodyStyle = false;    // named body in any letter case
    std::string displayCode;   // the display record's code name, if any
    // The property names of the record's other attribute records, which
    // export does not read.
    std::vector<std::string> attributeTypes;
    bool writtenAsList = false;  // export writes a list-style-type for it
    std::string noCss;           // why export writes no rule for the style; empty if it does
};

// "paragraph style", "character style", "neither paragraph nor character".
std::string kindText(std::uint16_t kind);

// Why a longhand the reader kept does not come back from export.
std::string lostReason(std::int16_t property, const StyleTrip& trip);

// What export does to values of this property, for a changed value; empty
// when there is nothing general to say.
std::string changeHint(std::int16_t property);

// Why export writes a declaration that no source declaration asked for.
std::string addedReason(std::string_view exportedProperty);

// Whether two values say the same: equal ignoring ASCII letter case and one
// layer of quotes, or the same number in the same unit ("1.50pt", "1.5pt").
bool sameValue(std::string_view a, std::string_view b);

}  // namespace cssfilter::cli
