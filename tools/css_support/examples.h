// The examples of the CSS reference: the values tried on each property,
// the declarations that must stand beside some of them, and the record
// fields changed for the export. They are this program's own; what the
// reference shows of them comes from the filter.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "reader/value_acceptance.h"

namespace cssfilter::css_support {

// Values to try on the properties whose values the reader rewrites
// (shorthands and the two longhands read through a handler). Every
// property the reader stores something else for must be listed here.
struct ReaderExamples {
    std::string_view property;
    std::vector<std::string_view> values;
};

const std::vector<ReaderExamples>& readerExamples();
const ReaderExamples* readerExamplesOf(std::string_view property);

// Every value keyword in a set, in the order of their ids.
std::vector<std::string> keywordsOf(const KeywordSet& keywords);

// The values to import for a property: its keywords and examples of its
// syntax.
std::vector<std::string> importExamples(std::int16_t property);
// What must stand beside a border side's longhand for it to count: a
// side needs a width and a style.
std::string importContextOf(std::string_view property);

// The records that a display keyword makes differ in kind and frame, and
// some properties count only in a frame, or only without one: each
// property is also imported beside these, and shown so where that differs.
const std::vector<std::string>& displayVariants();

// A declaration that import does not use, so that the record of a style
// declaring only it holds what every converted record holds.
constexpr std::string_view kNeutralDeclaration = "quotes: none";

// Fields changed for one example; a text for the face names.
struct FieldValue {
    std::string_view field;
    std::int64_t number = 0;
    std::u16string_view text = {};
};

using ExportExample = std::vector<FieldValue>;

// Records to export, each with a few fields changed.
const std::vector<ExportExample>& exportExamples();
// Fields that no example changes, and why.
const std::map<std::string_view, std::string_view>& fieldsNotChanged();

}  // namespace cssfilter::css_support
