/*
 * Reads a style field through the member pointer in its layout entry, widening integers to 64 bits
 * with their sign.
 */
#include "records/field_values.h"

#include <type_traits>
#include <variant>

namespace cssfilter::records {

std::optional<std::int64_t> integerFieldValue(const StyleRecordFields& fields, const FieldLayout& field) {
    return std::visit(
        [&fields](auto member) -> std::optional<std::int64_t> {
            using Value = std::remove_cvref_t<decltype(fields.*member)>;
            // Decided at compile time for each member type, as a text has no cast to an integer.
            if constexpr (std::is_integral_v<Value>) {
                return static_cast<std::int64_t>(fields.*member);
            } else {
                return std::nullopt;
            }
        },
        field.member);
}

}  // namespace cssfilter::records
