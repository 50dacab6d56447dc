// The keyword tables against their lists: every entry round-trips, the
// case and length rules hold, near-misses are rejected and the named ids
// of property_ids.h and value_ids.h agree with the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "keyword_lists.h"
#include "reader/keywords.h"
#include "base/property_ids.h"
#include "base/value_ids.h"
#include "support/printable.h"

namespace cssfilter {
namespace {

using keywords_test::propertyNames;
using keywords_test::valueKeywords;
using namespace std::string_view_literals;

// Checks the compiled keyword tables in both directions against the lists read from disk, then
// against hand-written cases and the named constants. A property id is the position of its name in
// the list, counted from 0, with -1 for no match; a value id is the position plus 1, with 0 for no
// match. Property lookup folds A to Z, while valueId matches exact case. Adding, removing or
// moving a list entry shifts the ids after it, so the numbers written out in these cases must move
// with it.
TEST(KeywordLists, HaveTheExpectedShape) {
    ASSERT_EQ(propertyNames().size(), static_cast<std::size_t>(kPropertyCount));
    ASSERT_EQ(valueKeywords().size(), static_cast<std::size_t>(kValueKeywordCount));
    // Property ids therefore follow byte order: background is 0, display 38 and z-index 102. The
    // value list has no such rule; inherit is 1 and none is 2.
    EXPECT_TRUE(std::is_sorted(propertyNames().begin(), propertyNames().end()));
}

// Goes from name to id and back for each id, so a wrong entry in either direction shows up.
TEST(PropertyTable, EveryNameRoundTrips) {
    // Repeated from the shape test because a failed assertion ends only its own test. Without it a
    // short list would be indexed past its end below.
    ASSERT_EQ(propertyNames().size(), static_cast<std::size_t>(kPropertyCount));
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const std::string& name = propertyNames()[static_cast<std::size_t>(id)];
        EXPECT_EQ(propertyId(name), id) << name;
        // Has to be an ASSERT and come before the next line, since building a std::string from a
        // null pointer is undefined.
        ASSERT_NE(propertyName(id), nullptr) << id;
        // Wrapping the result in std::string compares the characters rather than the pointers.
        EXPECT_EQ(std::string(propertyName(id)), name);
    }
}

// Only a to z are shifted by 32, so 'a' (97) becomes 'A' (65) while hyphens stay as they are. The
// loop is bounded by the list itself and needs no count check first.
TEST(PropertyTable, EveryNameMatchesInUpperCase) {
    for (std::size_t i = 0; i < propertyNames().size(); ++i) {
        std::string upper = propertyNames()[i];
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
        EXPECT_EQ(propertyId(upper), static_cast<std::int16_t>(i)) << upper;
    }
}

// The same round trip as for properties, but ids run from 1 to kValueKeywordCount inclusive, so
// keyword id sits at index id - 1: bold, id 25, is at index 24.
TEST(ValueTable, EveryKeywordRoundTrips) {
    ASSERT_EQ(valueKeywords().size(), static_cast<std::size_t>(kValueKeywordCount));
    for (std::int16_t id = 1; id <= kValueKeywordCount; ++id) {
        const std::string& keyword = valueKeywords()[static_cast<std::size_t>(id - 1)];
        EXPECT_EQ(valueId(keyword), id) << keyword;
        ASSERT_NE(valueKeyword(id), nullptr) << id;
        EXPECT_EQ(std::string(valueKeyword(id)), keyword);
    }
}

// One lookup and its expected id, -1 where the text must be rejected. A string_view carries its
// own length, so a text may be empty or contain NUL bytes.
struct PropertyCase {
    std::string_view text;
    std::int16_t id;
};

using cssfilter_test::printable;

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PropertyCase. It passes the text through printable because some cases hold NUL bytes or bytes
// above 0x7F.
void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << '"' << printable(c.text) << "\" -> " << c.id;
}

// Holds no state; it only ties the parameter type to the suite, so that both instantiations below
// run the same test body.
class PropertyIdCase : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyIdCase, GivesTheId) {
    EXPECT_EQ(propertyId(GetParam().text), GetParam().id);
}

// Accepted names are 3 to 21 bytes long, and the cases sit on both sides of each limit: top gives
// 94 and "to" gives -1, while one byte added to the 21 of background-attachment also gives -1.
// Case never changes the id.
INSTANTIATE_TEST_SUITE_P(
    CaseAndLength, PropertyIdCase,
    ::testing::Values(PropertyCase{"font-family", 42}, PropertyCase{"FONT-FAMILY", 42},
                      PropertyCase{"Font-Family", 42}, PropertyCase{"display", 38},
                      PropertyCase{"background-attachment", 1},  // 21 bytes, the longest
                      PropertyCase{"BACKGROUND-ATTACHMENT", 1},
                      PropertyCase{"background-attachmentx", -1},  // 22 bytes
                      PropertyCase{"background-attachment-", -1},
                      PropertyCase{"xxxxxxxxxxxxxxxxxxxxxx", -1},
                      PropertyCase{"top", 94},  // 3 bytes, the shortest
                      PropertyCase{"TOP", 94}, PropertyCase{"to", -1}, PropertyCase{"t", -1},
                      PropertyCase{"", -1}, PropertyCase{"z-index", 102},
                      PropertyCase{"Z-INDEX", 102}));

// Each text is close to a real name, so a lookup that trusted its hash, or compared only part of
// the text, would accept some of them. The sv suffix matters for the NUL cases: without it the
// view would stop at the first NUL and "font-family\0" would be the valid name. The byte 0xF2 is
// 'r' (0x72) with the top bit set, which catches a compare that ignores that bit. '@' and '[' are
// the neighbours of 'A' and 'Z', where a range check can be off by one.
INSTANTIATE_TEST_SUITE_P(
    NearMisses, PropertyIdCase,
    ::testing::Values(PropertyCase{"font_family", -1}, PropertyCase{"font-familx", -1},
                      PropertyCase{"gont-family", -1}, PropertyCase{"font-famil", -1},
                      PropertyCase{"font-familyy", -1}, PropertyCase{"font-family ", -1},
                      PropertyCase{" font-family", -1}, PropertyCase{"font family", -1},
                      PropertyCase{"fontfamily", -1}, PropertyCase{"font-", -1},
                      PropertyCase{"font-family\0"sv, -1}, PropertyCase{"font\0family"sv, -1},
                      PropertyCase{"\0\0\0\0"sv, -1}, PropertyCase{"font-famil\xD9", -1},
                      PropertyCase{"f\xD6nt-family", -1}, PropertyCase{"\xC6ONT-FAMILY", -1},
                      PropertyCase{"colo\xF2", -1}, PropertyCase{"colour", -1},
                      PropertyCase{"-color", -1}, PropertyCase{"border-top-colors", -1},
                      PropertyCase{"margin-", -1}, PropertyCase{"widths", -1},
                      // Only A to Z fold; folding by setting bit 0x20 of every
                      // byte would turn CR into "-".
                      PropertyCase{"z\rindex", -1}, PropertyCase{"border\rtop", -1},
                      PropertyCase{"@-index", -1}, PropertyCase{"[-index", -1}));

// As PropertyCase, except that a rejected text has id 0, because value ids start at 1.
struct ValueCase {
    std::string_view text;
    std::int16_t id;
};

// A separate overload is needed because PropertyCase and ValueCase are unrelated types.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << '"' << printable(c.text) << "\" -> " << c.id;
}

class ValueIdCase : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueIdCase, GivesTheId) {
    EXPECT_EQ(valueId(GetParam().text), GetParam().id);
}

// Unlike property names, keywords match in lower case only, so Bold and BOLD give 0. The weights
// have consecutive ids, 100 at 29 up to 900 at 37, which is 28 plus the weight divided by 100. The
// length limit is 20 bytes here, one less than for properties.
INSTANTIATE_TEST_SUITE_P(
    CaseAndLength, ValueIdCase,
    ::testing::Values(ValueCase{"bold", 25}, ValueCase{"Bold", 0}, ValueCase{"BOLD", 0},
                      ValueCase{"900", 37}, ValueCase{"100", 29}, ValueCase{"inherit", 1},
                      ValueCase{"Inherit", 0}, ValueCase{"none", 2}, ValueCase{"-konq-center", 55},
                      ValueCase{"-KONQ-CENTER", 0}, ValueCase{"list-item", 80},
                      ValueCase{"decimal-leading-zero", 62},  // 20 bytes, the longest
                      ValueCase{"decimal-leading-zeros", 0},  // 21 bytes
                      ValueCase{"-konq-around-floats", 173}, ValueCase{"sub", 44},
                      ValueCase{"su", 0}, ValueCase{"", 0}, ValueCase{"wider", 171}));

// Weights are matched as text and not as numbers, so 0900 is rejected although it equals 900, and
// 950 does not round to a neighbour. The leading hyphen of -konq-center counts: none or two of
// them is a different word. Surrounding spaces are not trimmed by the lookup.
INSTANTIATE_TEST_SUITE_P(
    NearMisses, ValueIdCase,
    ::testing::Values(ValueCase{"bolder", 26}, ValueCase{"bolde", 0}, ValueCase{"bold ", 0},
                      ValueCase{" bold", 0}, ValueCase{"bold\0"sv, 0}, ValueCase{"bo\0ld"sv, 0},
                      ValueCase{"b\xF6ld", 0}, ValueCase{"bald", 0}, ValueCase{"90", 0},
                      ValueCase{"950", 0}, ValueCase{"0900", 0}, ValueCase{"x_small", 0},
                      ValueCase{"konq-center", 0}, ValueCase{"--konq-center", 0},
                      ValueCase{"list_item", 0}, ValueCase{"repeat-z", 0},
                      ValueCase{"table-row-groups", 0}, ValueCase{"table-row-grou", 0}));

// Valid ids are 0 to 102, so 103 is the first one past the end. The lookup's own -1 for no match
// gives null, which lets a caller pass a failed result straight on and test the pointer. The INT16
// extremes cover ids far outside the table on both sides.
TEST(PropertyName, OutsideTheIdsIsNull) {
    EXPECT_STREQ(propertyName(38), "display");
    EXPECT_STREQ(propertyName(0), "background");
    EXPECT_STREQ(propertyName(102), "z-index");
    EXPECT_EQ(propertyName(103), nullptr);
    EXPECT_EQ(propertyName(-1), nullptr);
    EXPECT_EQ(propertyName(INT16_MIN), nullptr);
    EXPECT_EQ(propertyName(INT16_MAX), nullptr);
}

// Here 0 is outside the range, being the no-match result of valueId, and 173 is the last id. An
// index taken as id - 1 without a range check would read before the table for 0.
TEST(ValueKeyword, OutsideTheIdsIsNull) {
    EXPECT_STREQ(valueKeyword(1), "inherit");
    EXPECT_STREQ(valueKeyword(173), "-konq-around-floats");
    EXPECT_EQ(valueKeyword(0), nullptr);
    EXPECT_EQ(valueKeyword(174), nullptr);
    EXPECT_EQ(valueKeyword(-1), nullptr);
    EXPECT_EQ(valueKeyword(INT16_MIN), nullptr);
    EXPECT_EQ(valueKeyword(INT16_MAX), nullptr);
}

// Pairs a generated constant with its CSS name, written by hand so that the check does not depend
// on the list file.
struct NamedProperty {
    std::int16_t id;
    std::string_view name;
};

// Needs one row for each property, as the test below compares the row count with kPropertyCount.
// The order of the rows does not matter to that test; alphabetical order only makes a gap easier
// to spot.
constexpr NamedProperty kNamedProperties[] = {
    {Property::Background, "background"}, {Property::BackgroundAttachment, "background-attachment"},
    {Property::BackgroundColor, "background-color"},
    {Property::BackgroundImage, "background-image"},
    {Property::BackgroundPosition, "background-position"},
    {Property::BackgroundRepeat, "background-repeat"}, {Property::Border, "border"},
    {Property::BorderBottom, "border-bottom"}, {Property::BorderBottomColor, "border-bottom-color"},
    {Property::BorderBottomStyle, "border-bottom-style"},
    {Property::BorderBottomWidth, "border-bottom-width"},
    {Property::BorderCollapse, "border-collapse"}, {Property::BorderColor, "border-color"},
    {Property::BorderLeft, "border-left"}, {Property::BorderLeftColor, "border-left-color"},
    {Property::BorderLeftStyle, "border-left-style"},
    {Property::BorderLeftWidth, "border-left-width"}, {Property::BorderRight, "border-right"},
    {Property::BorderRightColor, "border-right-color"},
    {Property::BorderRightStyle, "border-right-style"},
    {Property::BorderRightWidth, "border-right-width"}, {Property::BorderSpacing, "border-spacing"},
    {Property::BorderStyle, "border-style"}, {Property::BorderTop, "border-top"},
    {Property::BorderTopColor, "border-top-color"}, {Property::BorderTopStyle, "border-top-style"},
    {Property::BorderTopWidth, "border-top-width"}, {Property::BorderWidth, "border-width"},
    {Property::Bottom, "bottom"}, {Property::CaptionSide, "caption-side"},
    {Property::Clear, "clear"}, {Property::Clip, "clip"}, {Property::Color, "color"},
    {Property::Content, "content"}, {Property::CounterIncrement, "counter-increment"},
    {Property::CounterReset, "counter-reset"}, {Property::Cursor, "cursor"},
    {Property::Direction, "direction"}, {Property::Display, "display"},
    {Property::EmptyCells, "empty-cells"}, {Property::Float, "float"}, {Property::Font, "font"},
    {Property::FontFamily, "font-family"}, {Property::FontSize, "font-size"},
    {Property::FontSizeAdjust, "font-size-adjust"}, {Property::FontStretch, "font-stretch"},
    {Property::FontStyle, "font-style"}, {Property::FontVariant, "font-variant"},
    {Property::FontWeight, "font-weight"}, {Property::Height, "height"}, {Property::Left, "left"},
    {Property::LetterSpacing, "letter-spacing"}, {Property::LineHeight, "line-height"},
    {Property::ListStyle, "list-style"}, {Property::ListStyleImage, "list-style-image"},
    {Property::ListStylePosition, "list-style-position"},
    {Property::ListStyleType, "list-style-type"}, {Property::Margin, "margin"},
    {Property::MarginBottom, "margin-bottom"}, {Property::MarginLeft, "margin-left"},
    {Property::MarginRight, "margin-right"}, {Property::MarginTop, "margin-top"},
    {Property::MarkerOffset, "marker-offset"}, {Property::MaxHeight, "max-height"},
    {Property::MaxWidth, "max-width"}, {Property::MinHeight, "min-height"},
    {Property::MinWidth, "min-width"}, {Property::Opacity, "opacity"},
    {Property::Orphans, "orphans"}, {Property::Outline, "outline"},
    {Property::OutlineColor, "outline-color"}, {Property::OutlineStyle, "outline-style"},
    {Property::OutlineWidth, "outline-width"}, {Property::Overflow, "overflow"},
    {Property::Padding, "padding"}, {Property::PaddingBottom, "padding-bottom"},
    {Property::PaddingLeft, "padding-left"}, {Property::PaddingRight, "padding-right"},
    {Property::PaddingTop, "padding-top"}, {Property::Page, "page"},
    {Property::PageBreakAfter, "page-break-after"},
    {Property::PageBreakBefore, "page-break-before"},
    {Property::PageBreakInside, "page-break-inside"}, {Property::Position, "position"},
    {Property::Quotes, "quotes"}, {Property::Right, "right"}, {Property::Size, "size"},
    {Property::TableLayout, "table-layout"}, {Property::TextAlign, "text-align"},
    {Property::TextDecoration, "text-decoration"},
    {Property::TextDecorationColor, "text-decoration-color"}, {Property::TextIndent, "text-indent"},
    {Property::TextShadow, "text-shadow"}, {Property::TextTransform, "text-transform"},
    {Property::Top, "top"}, {Property::UnicodeBidi, "unicode-bidi"},
    {Property::VerticalAlign, "vertical-align"}, {Property::Visibility, "visibility"},
    {Property::WhiteSpace, "white-space"}, {Property::Widows, "widows"}, {Property::Width, "width"},
    {Property::WordSpacing, "word-spacing"}, {Property::ZIndex, "z-index"},
};

// The count is asserted first, so a property added to the tables without a row here fails instead
// of going unchecked.
TEST(PropertyIds, EveryConstantIsTheIdOfItsName) {
    ASSERT_EQ(std::size(kNamedProperties), static_cast<std::size_t>(kPropertyCount));
    for (const NamedProperty& named : kNamedProperties) {
        EXPECT_EQ(propertyId(named.name), named.id) << named.name;
    }
}

// The value counterpart of NamedProperty. Its table is a sample, so no count is compared with it.
struct NamedValue {
    std::int16_t id;
    std::string_view keyword;
};

// The naming rule of the generated constants, on the shapes it has to cover.
constexpr NamedValue kNamedValues[] = {
    {Value::Inherit, "inherit"},     {Value::None, "none"},
    {Value::Outset, "outset"},       {Value::XxSmall, "xx-small"},
    {Value::XSmall, "x-small"},      {Value::SmallCaps, "small-caps"},
    {Value::Normal, "normal"},       {Value::Bold, "bold"},
    {Value::W100, "100"},            {Value::W900, "900"},
    {Value::RepeatX, "repeat-x"},    {Value::NoRepeat, "no-repeat"},
    {Value::KonqCenter, "-konq-center"}, {Value::DecimalLeadingZero, "decimal-leading-zero"},
    {Value::ListItem, "list-item"},  {Value::TableCaption, "table-caption"},
    {Value::EResize, "e-resize"},    {Value::Help, "help"},
    {Value::Collapse, "collapse"},   {Value::Above, "above"},
    {Value::Wider, "wider"},         {Value::KonqNormal, "-konq-normal"},
    {Value::KonqAroundFloats, "-konq-around-floats"},
};

// The sample covers how keywords become identifiers: hyphens go and the next letter is a capital
// (xx-small is XxSmall), a leading hyphen is dropped (KonqCenter), and weights get a W because an
// identifier cannot start with a digit.
TEST(ValueIds, ConstantsAreTheIdsOfTheirKeywords) {
    for (const NamedValue& named : kNamedValues) {
        EXPECT_EQ(valueId(named.keyword), named.id) << named.keyword;
    }
    // The loop above only shows that constants and table agree, and would still pass if both
    // shifted together. These literals pin the actual numbers.
    EXPECT_EQ(Value::Bold, 25);
    EXPECT_EQ(Value::W100, 29);
    EXPECT_EQ(Value::W900, 37);
    EXPECT_EQ(Value::Inherit, 1);
    EXPECT_EQ(Value::None, 2);
}

}  // namespace
}  // namespace cssfilter
