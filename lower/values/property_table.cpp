/*
 * Answers what is known of a property name from constant tables: the filter's own properties with
 * the shape of their values, newer names with the physical properties they become, and the
 * keywords that change. The names of the first two tables are joined into one index, so a single
 * search gives a place, and that place tells which table the row is in. A parallel array turns the
 * same place into a range of keyword rows, which lets a caller go from the name to its keywords
 * without a second search. The steps agree on places alone, so the tables, the index and the
 * arrays must keep the same order.
 */
#include "lower/values/property_table.h"

#include <algorithm>

#include "base/ascii.h"
#include "lower/values/name_index.h"

namespace cssfilter::lower {
namespace {

using S = ValueShape;

// The filter's 103 properties, in ASCII order.
constexpr FilterProperty kFilterProperties[] = {
    {"background", S::Background},        {"background-attachment", S::Plain},
    {"background-color", S::Plain},       {"background-image", S::NotRead},
    {"background-position", S::NotRead},  {"background-repeat", S::NotRead},
    {"border", S::Lengths},               {"border-bottom", S::Lengths},
    {"border-bottom-color", S::Plain},    {"border-bottom-style", S::Plain},
    {"border-bottom-width", S::Lengths},  {"border-collapse", S::Plain},
    {"border-color", S::Plain},           {"border-left", S::Lengths},
    {"border-left-color", S::Plain},      {"border-left-style", S::Plain},
    {"border-left-width", S::Lengths},    {"border-right", S::Lengths},
    {"border-right-color", S::Plain},     {"border-right-style", S::Plain},
    {"border-right-width", S::Lengths},   {"border-spacing", S::Lengths},
    {"border-style", S::Plain},           {"border-top", S::Lengths},
    {"border-top-color", S::Plain},       {"border-top-style", S::Plain},
    {"border-top-width", S::Lengths},     {"border-width", S::Lengths},
    {"bottom", S::Lengths},               {"caption-side", S::Plain},
    {"clear", S::Plain},                  {"clip", S::NotRead},
    {"color", S::Plain},                  {"content", S::NotRead},
    {"counter-increment", S::NotRead},    {"counter-reset", S::NotRead},
    {"cursor", S::NotRead},               {"direction", S::Plain},
    {"display", S::Plain},                {"empty-cells", S::Plain},
    {"float", S::Plain},                  {"font", S::Font},
    {"font-family", S::Plain},            {"font-size", S::Lengths},
    {"font-size-adjust", S::NotRead},     {"font-stretch", S::NotRead},
    {"font-style", S::Plain},             {"font-variant", S::Plain},
    {"font-weight", S::Plain},            {"height", S::Lengths},
    {"left", S::Lengths},                 {"letter-spacing", S::Lengths},
    {"line-height", S::LineHeight},       {"list-style", S::Plain},
    {"list-style-image", S::NotRead},     {"list-style-position", S::Plain},
    {"list-style-type", S::Plain},        {"margin", S::Lengths},
    {"margin-bottom", S::Lengths},        {"margin-left", S::Lengths},
    {"margin-right", S::Lengths},         {"margin-top", S::Lengths},
    {"marker-offset", S::NotRead},        {"max-height", S::Lengths},
    {"max-width", S::Lengths},            {"min-height", S::Lengths},
    {"min-width", S::Lengths},            {"opacity", S::Plain},
    {"orphans", S::Plain},                {"outline", S::Lengths},
    {"outline-color", S::Plain},          {"outline-style", S::Plain},
    {"outline-width", S::Lengths},        {"overflow", S::Plain},
    {"padding", S::Lengths},              {"padding-bottom", S::Lengths},
    {"padding-left", S::Lengths},         {"padding-right", S::Lengths},
    {"padding-top", S::Lengths},          {"page", S::NotRead},
    {"page-break-after", S::Plain},       {"page-break-before", S::Plain},
    {"page-break-inside", S::Plain},      {"position", S::Plain},
    {"quotes", S::Plain},                 {"right", S::Lengths},
    {"size", S::NotRead},                 {"table-layout", S::Plain},
    {"text-align", S::Plain},             {"text-decoration", S::Plain},
    {"text-decoration-color", S::Plain},  {"text-indent", S::Lengths},
    {"text-shadow", S::NotRead},          {"text-transform", S::Plain},
    {"top", S::Lengths},                  {"unicode-bidi", S::Plain},
    {"vertical-align", S::Lengths},       {"visibility", S::Plain},
    {"white-space", S::Plain},            {"widows", S::Plain},
    {"width", S::Lengths},                {"word-spacing", S::Lengths},
    {"z-index", S::Plain},
};

using E = Expansion;

// Logical sides for left-to-right, horizontal text: inline-start is left,
// inline-end right, block-start top, block-end bottom.
constexpr PropertyMapping kMappings[] = {
    {"block-size", E::Same, {"height"}},
    {"border-block", E::Same, {"border-top", "border-bottom"}},
    {"border-block-color", E::Pair, {"border-top-color", "border-bottom-color"}},
    {"border-block-end", E::Same, {"border-bottom"}},
    {"border-block-end-color", E::Same, {"border-bottom-color"}},
    {"border-block-end-style", E::Same, {"border-bottom-style"}},
    {"border-block-end-width", E::Same, {"border-bottom-width"}},
    {"border-block-start", E::Same, {"border-top"}},
    {"border-block-start-color", E::Same, {"border-top-color"}},
    {"border-block-start-style", E::Same, {"border-top-style"}},
    {"border-block-start-width", E::Same, {"border-top-width"}},
    {"border-block-style", E::Pair, {"border-top-style", "border-bottom-style"}},
    {"border-block-width", E::Pair, {"border-top-width", "border-bottom-width"}},
    {"border-inline", E::Same, {"border-left", "border-right"}},
    {"border-inline-color", E::Pair, {"border-left-color", "border-right-color"}},
    {"border-inline-end", E::Same, {"border-right"}},
    {"border-inline-end-color", E::Same, {"border-right-color"}},
    {"border-inline-end-style", E::Same, {"border-right-style"}},
    {"border-inline-end-width", E::Same, {"border-right-width"}},
    {"border-inline-start", E::Same, {"border-left"}},
    {"border-inline-start-color", E::Same, {"border-left-color"}},
    {"border-inline-start-style", E::Same, {"border-left-style"}},
    {"border-inline-start-width", E::Same, {"border-left-width"}},
    {"border-inline-style", E::Pair, {"border-left-style", "border-right-style"}},
    {"border-inline-width", E::Pair, {"border-left-width", "border-right-width"}},
    {"break-after", E::Same, {"page-break-after"}},
    {"break-before", E::Same, {"page-break-before"}},
    {"break-inside", E::Same, {"page-break-inside"}},
    {"inline-size", E::Same, {"width"}},
    {"inset", E::FourSides, {"top", "right", "bottom", "left"}},
    {"inset-block", E::Pair, {"top", "bottom"}},
    {"inset-block-end", E::Same, {"bottom"}},
    {"inset-block-start", E::Same, {"top"}},
    {"inset-inline", E::Pair, {"left", "right"}},
    {"inset-inline-end", E::Same, {"right"}},
    {"inset-inline-start", E::Same, {"left"}},
    {"margin-block", E::Pair, {"margin-top", "margin-bottom"}},
    {"margin-block-end", E::Same, {"margin-bottom"}},
    {"margin-block-start", E::Same, {"margin-top"}},
    {"margin-inline", E::Pair, {"margin-left", "margin-right"}},
    {"margin-inline-end", E::Same, {"margin-right"}},
    {"margin-inline-start", E::Same, {"margin-left"}},
    {"max-block-size", E::Same, {"max-height"}},
    {"max-inline-size", E::Same, {"max-width"}},
    {"min-block-size", E::Same, {"min-height"}},
    {"min-inline-size", E::Same, {"min-width"}},
    {"padding-block", E::Pair, {"padding-top", "padding-bottom"}},
    {"padding-block-end", E::Same, {"padding-bottom"}},
    {"padding-block-start", E::Same, {"padding-top"}},
    {"padding-inline", E::Pair, {"padding-left", "padding-right"}},
    {"padding-inline-end", E::Same, {"padding-right"}},
    {"padding-inline-start", E::Same, {"padding-left"}},
    {"text-decoration-line", E::Same, {"text-decoration"}},
};

// One row says that `keyword`, as a value of `property`, is written as `mapped`. The rows of a
// property must lie next to each other, because the ranges below are cut where the property
// changes.
struct KeywordMapping {
    // The name as the style sheet has it: the rows for page breaks are under break-after, not
    // page-break-after.
    std::string_view property;
    // In lower case here; the keyword looked up may have any letter case.
    std::string_view keyword;
    // Never empty, since an empty view is the answer for "no row". It may equal the keyword:
    // "auto" of break-after gives "auto", which tells a listed value from an unlisted one.
    std::string_view mapped;
};

// Keywords the filter does not read, and the ones that mean the same for
// left-to-right text and a paged medium. break-* take their own values.
constexpr KeywordMapping kKeywordMappings[] = {
    {"break-after", "always", "always"},
    {"break-after", "auto", "auto"},
    {"break-after", "avoid", "avoid"},
    {"break-after", "avoid-page", "avoid"},
    {"break-after", "left", "left"},
    {"break-after", "page", "always"},
    {"break-after", "right", "right"},
    {"break-before", "always", "always"},
    {"break-before", "auto", "auto"},
    {"break-before", "avoid", "avoid"},
    {"break-before", "avoid-page", "avoid"},
    {"break-before", "left", "left"},
    {"break-before", "page", "always"},
    {"break-before", "right", "right"},
    {"break-inside", "auto", "auto"},
    {"break-inside", "avoid", "avoid"},
    {"break-inside", "avoid-page", "avoid"},
    {"clear", "inline-end", "right"},
    {"clear", "inline-start", "left"},
    {"float", "inline-end", "right"},
    {"float", "inline-start", "left"},
    {"text-align", "end", "right"},
    {"text-align", "start", "left"},
};

// Looked up by property, then keyword.
static_assert(std::is_sorted(std::begin(kKeywordMappings), std::end(kKeywordMappings),
                             [](const KeywordMapping& a, const KeywordMapping& b) {
                                 // Keywords are compared within one property alone. "avoid" comes
                                 // before "avoid-page", as a prefix sorts before the longer word.
                                 return a.property != b.property ? a.property < b.property : a.keyword < b.keyword;
                             }));

// The border between the two tables in the joined places: a smaller place is a row of
// kFilterProperties, and the others are rows of kMappings moved up by this count.
constexpr std::size_t kFilterPropertyCount = std::size(kFilterProperties);

// Every name of both tables: the filter's properties, then the mapped ones.
constexpr NameIndex<kFilterPropertyCount + std::size(kMappings)> kKnownNames = [] {
    // Sized for both tables together, so the two loops fill it exactly.
    std::array<std::string_view, kFilterPropertyCount + std::size(kMappings)> names{};
    // Runs on from the first loop into the second: the filter's 103 names take places 0 to 102,
    // and block-size, the first mapped one, takes place 103.
    std::size_t next = 0;
    for (const FilterProperty& property : kFilterProperties) names[next++] = property.name;
    for (const PropertyMapping& mapping : kMappings) names[next++] = mapping.name;
    return NameIndex(names);
}();
// A search gives one place for a name, so a name in both tables could be answered from one of them
// alone and its other row would be lost. The build stops instead.
static_assert(kKnownNames.isWellFormed(), "no name is both the filter's and a mapped one");

// The properties of kKeywordMappings, each once, and where their keywords are.
constexpr std::size_t kKeywordMappedPropertyCount = [] {
    // Counts the rows that start a new property, which gives the number of properties because the
    // table is sorted. The rows above give 6: the three break-* names, clear, float and
    // text-align.
    std::size_t count = 0;
    for (std::size_t i = 0; i < std::size(kKeywordMappings); ++i) {
        // The test for the first row comes first, so that no row before it is read.
        if (i == 0 || kKeywordMappings[i].property != kKeywordMappings[i - 1].property) ++count;
    }
    return count;
}();

// The rows of one property as a half-open range, so that a keyword is compared with those few rows
// and not with the whole table.
struct KeywordRange {
    std::string_view name;  // the property
    std::size_t first = 0;  // its keywords: kKeywordMappings[first, end)
    std::size_t end = 0;
};

// One pass opens a range at each row that starts a property and closes the range before it.
// break-after opens as [0, 23) and becomes [0, 7) when break-before starts at row 7.
constexpr std::array<KeywordRange, kKeywordMappedPropertyCount> kKeywordRanges = [] {
    std::array<KeywordRange, kKeywordMappedPropertyCount> ranges{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(kKeywordMappings); ++i) {
        if (i != 0 && kKeywordMappings[i].property == kKeywordMappings[i - 1].property) continue;
        if (next != 0) ranges[next - 1].end = i;
        // The end is set to the end of the table for now. The last range, text-align at [21, 23),
        // keeps it, as no later property comes to close it.
        ranges[next++] = {kKeywordMappings[i].property, i, std::size(kKeywordMappings)};
    }
    return ranges;
}();

// Built from the ranges in their order: a place found here is used directly as an index into
// kKeywordRanges.
constexpr NameIndex kKeywordMappedProperties(namesOf(kKeywordRanges));
static_assert(kKeywordMappedProperties.isWellFormed());
// Places are kept in a std::uint8_t, and none may equal the value that stands for "no keywords".
// This also makes the narrowing cast below lose nothing.
static_assert(kKeywordMappedPropertyCount < KnownProperty::kNoKeywords);

// For each place of kKnownNames, the place of its keywords in
// kKeywordRanges, or KnownProperty::kNoKeywords.
constexpr std::array<std::uint8_t, kFilterPropertyCount + std::size(kMappings)> kKeywordsOfKnownNames = [] {
    // Zero is a real place, that of break-after, so no entry may be left as it starts. The two
    // loops below write each of them.
    std::array<std::uint8_t, kFilterPropertyCount + std::size(kMappings)> keywords{};
    std::size_t next = 0;
    // Writes the entry for the next name in turn. "clear", at place 30 of the known names, gets 3;
    // "color" has no keyword rows and gets kNoKeywords.
    auto note = [&](std::string_view name) {
        const std::size_t place = kKeywordMappedProperties.find(name);
        keywords[next++] = place == kKeywordMappedProperties.kNotFound ? KnownProperty::kNoKeywords
                                                                       : static_cast<std::uint8_t>(place);
    };
    // The same two loops in the same order as for kKnownNames. Another order would give properties
    // the keywords of their neighbours.
    for (const FilterProperty& property : kFilterProperties) note(property.name);
    for (const PropertyMapping& mapping : kMappings) note(mapping.name);
    return keywords;
}();

// `place` must be an index into kKeywordRanges; both callers turn away a property without keywords
// first. The rows are tried in turn, at most seven of them for a property.
std::string_view mappedKeywordIn(std::size_t place, std::string_view keyword) {
    for (std::size_t i = kKeywordRanges[place].first; i < kKeywordRanges[place].end; ++i) {
        // The whole word must match, so "avoid-page" does not stop at the row of "avoid". The view
        // given is of a literal in the table and stays valid after `keyword` is gone.
        if (equalsIgnoringCase(keyword, kKeywordMappings[i].keyword)) return kKeywordMappings[i].mapped;
    }
    return {};
}

}  // namespace

// At most one of the two pointers is set. They point into the constant tables, so a caller may
// keep them and owns nothing.
KnownProperty knownProperty(std::string_view name) {
    const std::size_t place = kKnownNames.find(name);
    // The default result: both pointers null and kNoKeywords, which the keyword lookup accepts as
    // well.
    if (place == kKnownNames.kNotFound) return {};
    const std::uint8_t keywords = kKeywordsOfKnownNames[place];
    if (place < kFilterPropertyCount) return {&kFilterProperties[place], nullptr, keywords};
    // break-after is found at place 128, and 128 - 103 is its row 25 in kMappings.
    return {nullptr, &kMappings[place - kFilterPropertyCount], keywords};
}

// The shared lookup takes any letter case, while this one promises an answer for lower-case names
// alone, hence the comparison after it.
const FilterProperty* filterProperty(std::string_view lowerName) {
    const FilterProperty* property = knownProperty(lowerName).property;
    // "Color" finds the row of "color" but differs from its name, so it gives nullptr. A mapped
    // name has no property here and gives nullptr too.
    return property != nullptr && property->name == lowerName ? property : nullptr;
}

// Gives nullptr for the filter's own names as well, since those come back without a mapping.
const PropertyMapping* propertyMapping(std::string_view lowerName) {
    const PropertyMapping* mapping = knownProperty(lowerName).mapping;
    return mapping != nullptr && mapping->name == lowerName ? mapping : nullptr;
}

// Searches by name, for callers that hold no KnownProperty. An unlisted property and an unlisted
// keyword both give an empty view: "float" with "INLINE-START" gives "left", "float" with "none"
// gives nothing.
std::string_view mappedKeyword(std::string_view fromProperty, std::string_view keyword) {
    const std::size_t place = kKeywordMappedProperties.find(fromProperty);
    if (place == kKeywordMappedProperties.kNotFound) return {};
    return mappedKeywordIn(place, keyword);
}

// Uses the place noted by knownProperty(), so no name is searched again.
std::string_view mappedKeyword(const KnownProperty& fromProperty, std::string_view keyword) {
    // Must come before the call: kNoKeywords is 255, far past the end of the six ranges.
    if (fromProperty.keywords == KnownProperty::kNoKeywords) return {};
    return mappedKeywordIn(fromProperty.keywords, keyword);
}

}  // namespace cssfilter::lower
