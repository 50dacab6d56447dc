// The declarations that the ordered walks pass over: a border side colour
// that is no colour and an empty padding, nothing else.
#include "import/passed_over.h"

#include <gtest/gtest.h>

#include "base/property_ids.h"

namespace cssfilter {
namespace {

struct Case {
    std::int16_t property;
    const char* value;
    bool passedOver;
};

TEST(PassedOver, OnlyColourlessBorderColoursAndEmptyPaddings) {
    const Case cases[] = {
        {Property::BorderLeftColor, "nonsense", true},
        {Property::BorderTopColor, "", true},
        {Property::BorderRightColor, "#12345", true},
        {Property::BorderBottomColor, "red", false},
        {Property::BorderLeftColor, "#000", false},
        {Property::Padding, "", true},
        {Property::PaddingLeft, "", true},
        {Property::PaddingTop, "", true},
        {Property::PaddingRight, "", true},
        {Property::PaddingBottom, "", true},
        {Property::PaddingBottom, "1em", false},
        {Property::Padding, "nonsense", false},  // replaces, with no length
        {Property::BorderColor, "nonsense", false},
        {Property::BorderLeftWidth, "", false},
        {Property::MarginLeft, "", false},
        {Property::Color, "nonsense", false},
    };
    for (const Case& c : cases) {
        const Declaration declaration(c.property, c.value);
        EXPECT_EQ(isPassedOver(declaration), c.passedOver) << c.property << ": '" << c.value << "'";
    }
}

}  // namespace
}  // namespace cssfilter
