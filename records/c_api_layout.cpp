// The C API's table of the fixed part's fields: kStyleRecordLayout as C
// structures, and a field's value and mark by its place in the table.
#include <iterator>

#include "records/c_api_records.h"
#include "records/field_values.h"

using namespace cssfilter;
using namespace cssfilter::records;

namespace {

// A field is named by its position in kStyleRecordLayout, so a host can walk the table from 0 to
// the field count minus one and ask for each field's layout, value or mark. layoutAt gives null
// for a position past the end, and its callers turn that into their own failure result.
const FieldLayout* layoutAt(std::uint32_t index) {
    return index < std::size(kStyleRecordLayout) ? &kStyleRecordLayout[index] : nullptr;
}

std::uint32_t maskWordOf(MaskWord word) {
    // There is no default case, so a compiler can warn when a new MaskWord has no C constant yet.
    switch (word) {
        case MaskWord::CharMask: return CSSFILTER_MASK_CHAR;
        case MaskWord::ParaMask: return CSSFILTER_MASK_PARA;
        case MaskWord::None: break;
    }
    return CSSFILTER_MASK_NONE;
}

}  // namespace

extern "C" {

CSSFILTER_RECORDS_API std::uint32_t CSSFILTER_RECORDS_CALL cssfilter_records_field_count(void) {
    return static_cast<std::uint32_t>(std::size(kStyleRecordLayout));
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_field_layout(std::uint32_t fieldIndex, CssfilterFieldLayout* layout) {
    const FieldLayout* field = layoutAt(fieldIndex);
    if (field == nullptr || layout == nullptr) return CSSFILTER_RECORDS_INVALID_ARGUMENT;
    // The names are string literals, so they end with a zero.
    layout->name = field->name.data();
    layout->offset = static_cast<std::uint32_t>(field->offset);
    layout->width = static_cast<std::uint32_t>(field->width);
    layout->maskWord = maskWordOf(field->mask.word);
    layout->maskBits = field->mask.bits;
    return CSSFILTER_RECORDS_OK;
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_field_value(const CssfilterStyleFields* fields, std::uint32_t fieldIndex, std::int64_t* value) {
    const FieldLayout* field = layoutAt(fieldIndex);
    if (field == nullptr || fields == nullptr || value == nullptr) return CSSFILTER_RECORDS_INVALID_ARGUMENT;
    return guarded(nullptr, [&] {
        const std::optional<std::int64_t> integer = integerFieldValue(fromC(*fields), *field);
        // Some fields have no integer form; they are refused like a bad argument, and the caller's
        // value stays untouched.
        if (!integer) return CSSFILTER_RECORDS_INVALID_ARGUMENT;
        *value = *integer;
        return CSSFILTER_RECORDS_OK;
    });
}

// The result has three values: -1 for a bad argument, otherwise 1 or 0. A caller that tests it as
// a plain truth value would take -1 for marked.
CSSFILTER_RECORDS_API std::int32_t CSSFILTER_RECORDS_CALL
cssfilter_records_field_is_marked(const CssfilterStyleFields* fields, std::uint32_t fieldIndex) {
    const FieldLayout* field = layoutAt(fieldIndex);
    if (field == nullptr || fields == nullptr) return -1;
    // The masks are read straight from the C structure, without converting the other fields.
    return isMarked(*field, fields->charMask, fields->paraMask) ? 1 : 0;
}

}  // extern "C"
