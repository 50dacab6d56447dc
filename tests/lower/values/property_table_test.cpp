#include "lower/values/property_table.h"

#include <gtest/gtest.h>

#include "reader/keywords.h"

namespace cssfilter::lower {
namespace {

// The lowering's table is the filter's own list of properties.
TEST(PropertyTable, HoldsEveryPropertyOfTheFilterAndNoOther) {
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
        const KnownProperty known = knownProperty(property);
        for (const char* keyword : keywords) {
            EXPECT_EQ(mappedKeyword(known, keyword), mappedKeyword(property, keyword)) << property << " " << keyword;
        }
    }
    EXPECT_EQ(mappedKeyword(knownProperty("no-such-property"), "start"), "");
}

// The lowering looks names up as they are written: any letter case.
TEST(PropertyTable, KnownPropertiesAreFoundInAnyLetterCase) {
    struct Case {
        const char* name;
        const char* property;  // the filter's, or nullptr
        const char* mapping;   // or nullptr
    };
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

}  // namespace
}  // namespace cssfilter::lower
