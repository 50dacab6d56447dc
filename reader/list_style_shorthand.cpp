// list-style: each word, looked up as written, sets the marker position or
// the marker type, or (a "url(" word) the marker image. Keywords the
// importer has no use for (none, hebrew, the Japanese counters) fit
// nothing, and the validator never keeps list-style-image.
#include "reader/keywords.h"
#include "base/property_ids.h"
#include "reader/shorthand_handlers.h"
#include "base/value_ids.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

// The longhand a word of list-style sets, or -1.
std::int16_t listStyleLonghand(std::string_view word) {
    switch (valueId(word)) {
        case Value::Outside:
        case Value::Inside:
            return Property::ListStylePosition;
        case Value::Disc:
        case Value::Circle:
        case Value::Square:
        case Value::Decimal:
        case Value::DecimalLeadingZero:
        case Value::LowerRoman:
        case Value::UpperRoman:
        case Value::LowerGreek:
        case Value::LowerAlpha:
        case Value::LowerLatin:
        case Value::UpperAlpha:
        case Value::UpperLatin:
        case Value::Armenian:
        case Value::Georgian:
            return Property::ListStyleType;
        default:
            if (word.starts_with("url(")) return Property::ListStyleImage;
            return -1;
    }
}

}  // namespace

void expandListStyle(DeclarationEmitter& out, std::string_view value) {
    for (const std::string_view word : splitWords(value)) {
        std::int16_t longhand = listStyleLonghand(word);
        if (longhand < 0) {
            out.reportUnusedWord(Property::ListStyle, word);
        } else {
            out.emitDeclaration(longhand, word);
        }
    }
}

}  // namespace cssfilter
