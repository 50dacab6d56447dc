// background: only the colour reaches the host. The first word that is a
// colour (tested as written) becomes background-color; images, repetition,
// attachment, position and any later colour are passed over.
#include "base/property_ids.h"
#include "reader/shorthand_handlers.h"
#include "reader/value_tokens.h"
#include "values/colors.h"

namespace cssfilter {

void expandBackground(DeclarationEmitter& out, std::string_view value) {
    bool colorFound = false;
    for (const std::string_view word : splitWords(value)) {
        if (!colorFound && isColor(word)) {
            colorFound = true;
            out.emitDeclaration(Property::BackgroundColor, word);
        } else {
            out.reportUnusedWord(Property::Background, word);
        }
    }
}

}  // namespace cssfilter
