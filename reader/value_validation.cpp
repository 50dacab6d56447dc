// Which values each property keeps. Every declaration the reader stores,
// written in the style sheet or produced by a shorthand handler, passes
// here first, so the table below is also what decides which properties the
// style sheet can hold at all: shorthands and the properties the importer
// has no use for accept nothing.
//
// The table is constant data indexed by property id (value_acceptance.h):
// the keywords a property takes and one syntax test. A call costs at most
// one keyword lookup and one test; only a colour test works on a
// lower-cased copy of the value (on the stack for ordinary values).
#include "reader/value_validation.h"

#include <cstddef>

#include "reader/keywords.h"
#include "reader/small_buffer.h"
#include "reader/value_acceptance.h"
#include "reader/value_tokens.h"
#include "values/colors.h"

namespace cssfilter {
namespace {

// A lower-cased copy of a value: on the stack when it is short, as nearly
// every value is, else on the heap.
class LowerCaseCopy {
public:
    explicit LowerCaseCopy(std::string_view text) : bytes_(text.size()) {
        char* const out = bytes_.data();
        for (std::size_t i = 0; i < text.size(); ++i) out[i] = toLowerAscii(text[i]);
        view_ = std::string_view(out, text.size());
    }

    std::string_view view() const { return view_; }

private:
    SmallBuffer<64> bytes_;
    std::string_view view_;
};

}  // namespace

// Keywords are looked up and every syntax but colours tested without a
// lower-cased copy: the lookup folds case itself, and the numeric tests
// compare only their unit's letters in either case (they take no other
// letters at all). Colours are tested on the copy.
bool isValidValue(std::int16_t property, std::string_view value) {
    if (property < 0 || property >= kPropertyCount) return false;
    const ValueAcceptance& acceptance = acceptanceOf(property);
    switch (acceptance.syntax) {
        case ValueSyntax::AnyValue: return true;
        case ValueSyntax::Nothing:
            return !acceptance.keywords.empty() && acceptance.keywords.contains(valueIdIgnoringCase(value));
        default: break;
    }
    if (!acceptance.keywords.empty() && acceptance.keywords.contains(valueIdIgnoringCase(value))) return true;
    switch (acceptance.syntax) {
        case ValueSyntax::Length: return isLengthIgnoringCase(value);
        case ValueSyntax::Color: return isColor(LowerCaseCopy(value).view());
        case ValueSyntax::Number: return isNumber(value);
        case ValueSyntax::Integer: return isInteger(value);
        case ValueSyntax::Digits: return isDigits(value);
        case ValueSyntax::Nothing:
        case ValueSyntax::AnyValue: break;
    }
    return false;
}

}  // namespace cssfilter
