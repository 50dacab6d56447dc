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
}

}  // namespace
}  // namespace cssfilter::lower
