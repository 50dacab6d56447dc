/*
 * Checks the two tables behind property lookup: the properties the filter reads, and newer names
 * that map to them. filterProperty and propertyMapping expect lower-case names, while
 * knownProperty takes a name as written and returns the matching entry of either table. The tests
 * compare those lookups with each other, then try changed letter case and names one byte off.
 * Keyword mapping is checked both by property name and through a KnownProperty.
 */
#include "lower/values/property_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/keywords.h"

namespace cssfilter::lower {
namespace {

// The lowering's table is the filter's own list of properties.
TEST(PropertyTable, HoldsEveryPropertyOfTheFilterAndNoOther) {
    // Ids run without gaps from 0 to kPropertyCount - 1. The name must survive the round trip from
    // the reader's id to the table's entry.
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const char* name = propertyName(id);
        ASSERT_NE(name, nullptr);
        const FilterProperty* property = filterProperty(name);
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->name, name);
    }
    EXPECT_EQ(filterProperty("box-sizing"), nullptr);
    EXPECT_EQ(filterProperty("Color"), nullptr);  // callers lower-case first
}

TEST(PropertyTable, EveryMappingLeadsToPropertiesTheFilterReads) {
    // A mapping may leave some of its physical slots empty, and those are skipped. Each filled
    // slot must name a property whose shape is not NotRead, or the lowering would write a
    // declaration that has no effect.
    for (const char* name : {"margin-inline", "inset", "border-block-end-color", "inline-size", "break-before",
                             "text-decoration-line", "padding-inline-start", "max-block-size"}) {
        const PropertyMapping* mapping = propertyMapping(name);
        ASSERT_NE(mapping, nullptr) << name;
        for (std::string_view physical : mapping->physical) {
            if (physical.empty()) continue;
            const FilterProperty* property = filterProperty(physical);
            ASSERT_NE(property, nullptr) << physical;
            EXPECT_NE(property->shape, ValueShape::NotRead) << physical;
        }
    }
    EXPECT_EQ(propertyMapping("margin"), nullptr);
}

// An empty result means that there is nothing to map, as for left, which is already a keyword the
// filter knows. The same keyword can map under one property and not another: page becomes always
// for break-before but gives nothing for break-inside.
TEST(PropertyTable, KeywordsOfNewerProperties) {
    EXPECT_EQ(mappedKeyword("text-align", "start"), "left");
    EXPECT_EQ(mappedKeyword("break-before", "page"), "always");
    EXPECT_EQ(mappedKeyword("text-align", "left"), "");
    // The keyword in any letter case; each property's own keywords only.
    EXPECT_EQ(mappedKeyword("float", "Inline-End"), "right");
    EXPECT_EQ(mappedKeyword("break-inside", "avoid-page"), "avoid");
    EXPECT_EQ(mappedKeyword("break-inside", "page"), "");
    EXPECT_EQ(mappedKeyword("clear", "start"), "");
    EXPECT_EQ(mappedKeyword("margin", "start"), "");
}

// A property looked up once maps its keywords as its name does.
TEST(PropertyTable, KeywordsOfAPropertyLookedUpOnceAreTheSame) {
    const char* const properties[] = {"text-align", "break-before", "break-after", "break-inside", "float",
                                      "clear",      "page-break-before", "margin", "Text-Align", "inset"};
    const char* const keywords[] = {"start", "end", "page", "avoid-page", "inline-end", "Inline-Start", "left",
                                    "column", "auto", "none"};
    for (const char* property : properties) {
        // One lookup serves all the keywords, as a caller would use it. The list includes
        // properties without keywords of their own, such as margin, where both overloads must
        // agree on the empty answer.
        const KnownProperty known = knownProperty(property);
        for (const char* keyword : keywords) {
            EXPECT_EQ(mappedKeyword(known, keyword), mappedKeyword(property, keyword)) << property << " " << keyword;
        }
    }
    // An unknown name still gives a KnownProperty that can be passed on; it just maps no keyword.
    EXPECT_EQ(mappedKeyword(knownProperty("no-such-property"), "start"), "");
}

// The lowering looks names up as they are written: any letter case.
TEST(PropertyTable, KnownPropertiesAreFoundInAnyLetterCase) {
    struct Case {
        const char* name;
        const char* property;  // the filter's, or nullptr
        const char* mapping;   // or nullptr
    };
    // A name fills the property, the mapping or neither, but not both. The vendor-prefixed name is
    // not stripped to something known, and the empty name finds nothing.
    const Case cases[] = {
        {"color", "color", nullptr},
        {"COLOR", "color", nullptr},
        {"Border-Bottom-Width", "border-bottom-width", nullptr},
        {"z-index", "z-index", nullptr},
        {"background", "background", nullptr},
        {"margin-inline", nullptr, "margin-inline"},
        {"INSET", nullptr, "inset"},
        {"text-decoration-line", nullptr, "text-decoration-line"},
        {"box-sizing", nullptr, nullptr},
        {"colour", nullptr, nullptr},
        {"-webkit-margin-start", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KnownProperty known = knownProperty(c.name);
        // A null pointer is compared as the text none, so a failure prints names instead of
        // addresses.
        EXPECT_EQ(known.property != nullptr ? known.property->name : std::string_view("none"),
                  c.property != nullptr ? c.property : "none");
        EXPECT_EQ(known.mapping != nullptr ? known.mapping->name : std::string_view("none"),
                  c.mapping != nullptr ? c.mapping : "none");
    }
}

// Every name of both tables is found by the index, and the two lookups by
// lower-case name agree with it.
TEST(PropertyTable, TheIndexHoldsEveryNameOfBothTables) {
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const std::string_view name = propertyName(id);
        // The pointers themselves are compared, so the index must lead to the same table entry and
        // not merely to an equal one.
        EXPECT_EQ(knownProperty(name).property, filterProperty(name)) << name;
        EXPECT_EQ(knownProperty(name).mapping, nullptr) << name;
    }
    for (const char* name : {"block-size", "border-block", "padding-inline-start", "text-decoration-line",
                             "break-after", "inset-inline-end", "max-inline-size"}) {
        EXPECT_NE(propertyMapping(name), nullptr) << name;
        EXPECT_EQ(knownProperty(name).mapping, propertyMapping(name)) << name;
        EXPECT_EQ(knownProperty(name).property, nullptr) << name;
    }
    EXPECT_EQ(propertyMapping("Inset"), nullptr);  // callers lower-case first
}

// The names of both tables that the lowering looks up in any letter case.
std::vector<std::string> namesOfBothTables() {
    std::vector<std::string> names;
    // The filter's names are enumerated by id, but the mapped names are listed by hand, so a new
    // mapping must be added here to be covered by the tests below.
    for (std::int16_t id = 0; id < kPropertyCount; ++id) names.emplace_back(propertyName(id));
    for (const char* name : {"block-size", "border-block", "border-block-color", "border-inline-start-width",
                             "inset", "inset-block", "inset-inline-end", "margin-block", "margin-inline-start",
                             "max-block-size", "max-inline-size", "min-block-size", "min-inline-size",
                             "padding-block-start", "padding-inline", "break-after", "break-before",
                             "break-inside", "text-decoration-line"}) {
        // A listed name without a mapping is left out silently; the tests that use this list
        // assume that each name is known.
        if (propertyMapping(name) != nullptr) names.emplace_back(name);
    }
    return names;
}

std::string inUpperCase(std::string name) {
    // Hyphens stay as they are, since only a to z are shifted.
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

// Every other letter in upper case, from the first or the second.
std::string inMixedCase(std::string name, std::size_t from) {
    // The step counts bytes, hyphens included: margin-top from 0 becomes MaRgIn-tOp. Runs from 0
    // and from 1 together put each letter in upper case once.
    for (std::size_t i = from; i < name.size(); i += 2) {
        if (name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - 'a' + 'A');
    }
    return name;
}

TEST(PropertyTable, KnowsEveryNameOfBothTablesInAnyLetterCase) {
    for (const std::string& name : namesOfBothTables()) {
        const KnownProperty lower = knownProperty(name);
        // Without this check, a name that no lookup finds would pass below by comparing null with
        // null.
        ASSERT_TRUE(lower.property != nullptr || lower.mapping != nullptr) << name;
        for (const std::string& written : {inUpperCase(name), inMixedCase(name, 0), inMixedCase(name, 1)}) {
            const KnownProperty known = knownProperty(written);
            EXPECT_EQ(known.property, lower.property) << written;
            EXPECT_EQ(known.mapping, lower.mapping) << written;
            // The keywords must match too, or a property written in capitals would be found but
            // its keywords left unmapped.
            EXPECT_EQ(known.keywords, lower.keywords) << written;
        }
    }
}

// A name one byte off a table's name, whichever byte, one short or one long,
// is no name of the tables: the lookup compares whole names.
TEST(PropertyTable, KnowsNoNameOneByteOffATablesName) {
    for (const std::string& name : namesOfBothTables()) {
        // Covers a byte missing at the end and a byte added at either end; the loop then replaces
        // each position in turn.
        std::vector<std::string> others{name.substr(0, name.size() - 1), name + "s", name + "-", "-" + name};
        for (std::size_t i = 0; i < name.size(); ++i) {
            std::string other = name;
            other[i] = '#';
            others.push_back(other);
            other[i] = static_cast<char>(name[i] ^ 0x20);  // the other case of a letter; else no name byte
            // Flipping that bit in a letter gives its upper case, which is rightly found, so only
            // other bytes are tried. A hyphen, 0x2D, becomes 0x0D: a lookup that folded case by
            // setting 0x20 on each byte would take it for a hyphen again.
            if (!(name[i] >= 'a' && name[i] <= 'z')) others.push_back(other);
        }
        for (const std::string& other : others) {
            // A changed name may happen to be another entry. The lower-case lookups decide that,
            // so the index under test does not judge itself.
            if (filterProperty(other) != nullptr || propertyMapping(other) != nullptr) continue;  // another name
            const KnownProperty known = knownProperty(other);
            EXPECT_EQ(known.property, nullptr) << other;
            EXPECT_EQ(known.mapping, nullptr) << other;
        }
    }
    // page-break-befpre agrees with page-break-before in length and in its first two, middle and
    // last bytes, so comparing only those would accept it. Others differ in the last byte, drop or
    // add a letter, or put a space where the hyphen belongs.
    for (std::string_view other : {"", "a", "-", "--", "page-break-insidf", "page-break-befpre", "max-heigt",
                                   "mix-width", "colour", "margin top", "color\xc3\xa9"}) {
        EXPECT_EQ(knownProperty(other).property, nullptr) << other;
        EXPECT_EQ(knownProperty(other).mapping, nullptr) << other;
    }
}

}  // namespace
}  // namespace cssfilter::lower
