// The property and value keyword tables: every CSS property name and value
// keyword the system understands, with its small integer id. Constant data,
// looked up through a perfect hash generated ahead of time
// (base/keywords_gen.py, from base/property_names.txt and
// base/value_keywords.txt); no allocation at lookup. Named ids for code:
// base/property_ids.h (Property::FontFamily) and the generated
// base/value_ids.h (Value::Bold).
#pragma once

#include <cstdint>
#include <string_view>

namespace cssfilter {

// Property ids are the positions of the 103 names in ASCII order, 0 to 102.
constexpr std::int16_t kPropertyCount = 103;
// Value keyword ids run from 1 to 173; 0 means "not a keyword".
constexpr std::int16_t kValueKeywordCount = 173;

// Case-insensitive (ASCII letters only). -1 when `name` is no property name;
// names shorter than 3 or longer than 21 bytes are rejected without a lookup.
std::int16_t propertyId(std::string_view name);

// The table's name for `id`, or nullptr.
const char* propertyName(std::int16_t id);

// Exact, case-sensitive. 0 when `text` is no keyword; texts shorter than 3 or
// longer than 20 bytes are rejected without a lookup.
std::int16_t valueId(std::string_view text);

// valueId of `text` with A to Z lower-cased, without making the copy.
std::int16_t valueIdIgnoringCase(std::string_view text);

// The keyword text of a value id (1 to 173), or nullptr.
const char* valueKeyword(std::int16_t id);

}  // namespace cssfilter
