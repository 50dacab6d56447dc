// The properties the lowering writes, and the modern properties it makes
// into them.
//
// Every property the filter reads has a shape that says how its words are
// lowered. Logical properties (for left-to-right, horizontal text) and the
// newer names of CSS2 properties map to one or more of them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace cssfilter::lower {

enum class ValueShape : std::uint8_t {
    Lengths,     // lengths and keywords; a bare 0 is a length (margins, widths, borders)
    LineHeight,  // as Lengths, and a plain number is that many ems
    Font,        // the font shorthand: a number after "/" is a line height
    Background,  // the background shorthand: only its colour is read
    Plain,       // keywords, numbers and colours as they are (color, display, opacity)
    NotRead,     // a property the filter knows but keeps no value of
};

struct FilterProperty {
    std::string_view name;
    ValueShape shape;
};

// The property of that lower-case name among the filter's, or nullptr.
const FilterProperty* filterProperty(std::string_view lowerName);

// How the value of a mapped property is shared among its physical ones.
enum class Expansion : std::uint8_t {
    Same,       // the whole value to each
    Pair,       // one value to both, or the first to the first and the second to the second
    FourSides,  // top, right, bottom, left as margin spreads 1 to 4 values
};

struct PropertyMapping {
    std::string_view name;
    Expansion expansion;
    std::array<std::string_view, 4> physical;  // the filled ones first
};

// The mapping of a lower-case property name that the filter does not know
// but the lowering makes into ones it does, or nullptr.
const PropertyMapping* propertyMapping(std::string_view lowerName);

// What the lowering knows of a property name in any letter case: the
// filter's property of that name, or the mapping of a name the filter does
// not know; neither for any other name.
struct KnownProperty {
    static constexpr std::uint8_t kNoKeywords = 0xFF;

    const FilterProperty* property = nullptr;
    const PropertyMapping* mapping = nullptr;
    // Which of the properties whose keywords map (mappedKeyword()) it is,
    // or kNoKeywords: found with the name, so that no second lookup is made.
    std::uint8_t keywords = kNoKeywords;
};
KnownProperty knownProperty(std::string_view name);

// The keyword a physical property takes for a logical or newer keyword
// (text-align: start is left; page-break-before takes break-before's
// values), or an empty view when `keyword` (any letter case) stays as it
// is. The property's keyword itself, when `fromProperty` (lower case) names
// a newer property whose values differ (break-before), is looked up under
// that name.
std::string_view mappedKeyword(std::string_view fromProperty, std::string_view keyword);
// The same for a property already looked up.
std::string_view mappedKeyword(const KnownProperty& fromProperty, std::string_view keyword);

}  // namespace cssfilter::lower
