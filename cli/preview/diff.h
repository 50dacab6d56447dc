// What the trip through the host's styles does to each declaration of a
// style: the declarations as written (with what the reader kept of them)
// against the declarations export writes for the style.
//
// The two sides meet at longhand properties: the reader splits shorthands
// into longhands, and export's own shorthands (margin, padding, the three
// border declarations) are split back the CSS way, one to four values for
// top, right, bottom and left. A longhand then arrives with the same value,
// arrives changed, or does not arrive. A declaration is kept only when it
// comes back as written; one that arrives in another form or with another
// value is changed; one of which nothing arrives is dropped. An earlier
// declaration that a later one of the same property replaces is overridden,
// as in a browser, and lost to nobody.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/preview/exported_css.h"
#include "cli/preview/source_sheet.h"
#include "cli/preview/words.h"

namespace cssfilter::cli {

enum class Outcome { Kept, Changed, Dropped, Overridden };

// "kept", "changed", "dropped", "overridden".
const char* outcomeName(Outcome outcome);

struct DeclarationFate {
    const SourceDeclaration* source;
    Outcome outcome;
    std::vector<std::string> notes;  // in words, one finding each
};

// A declaration export writes that no source declaration accounts for.
struct AddedDeclaration {
    ExportedDeclaration declaration;
    std::string note;
};

struct StyleDifferences {
    std::vector<DeclarationFate> declarations;  // in source order
    std::vector<AddedDeclaration> added;        // in output order

    std::size_t count(Outcome outcome) const;
};

// `sources` in source order (what the importer merges for the style);
// `exported` the declarations of the style's rule, empty when export writes
// none (then `trip.noCss` says why).
StyleDifferences compareStyle(const std::vector<const SourceDeclaration*>& sources,
                              const std::vector<ExportedDeclaration>& exported, const StyleTrip& trip);

}  // namespace cssfilter::cli
