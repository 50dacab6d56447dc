// The value of one field of the fixed part, found by its entry in
// kStyleRecordLayout, for code that walks the layout (the dump, the C API's
// field table).
#pragma once

#include <cstdint>
#include <optional>

#include "hostdata/style_record.h"

namespace cssfilter::records {

// The integer value of the field, signed where its member is; nothing for
// the two face names.
std::optional<std::int64_t> integerFieldValue(const StyleRecordFields& fields, const FieldLayout& field);

}  // namespace cssfilter::records
