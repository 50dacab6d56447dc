// Which values each property keeps: a table of (property, value) cases,
// with the rows where this system differs from plain CSS, and the rules
// that hold across all properties.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "reader/keywords.h"
#include "base/property_ids.h"
#include "reader/value_validation.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

// Asks isValidValue whether a property keeps a value, first row by row and then by rules that run
// over whole ranges of ids. In the table a property is given by name and turned into an id by
// propertyId; the rule tests use ids directly, including ones outside the table. The last tests
// compare the function with itself, in other letter cases against the lower-cased text, so they
// show that case does not matter while the table shows which answers are right.
struct ValidationCase {
    std::string_view property;  // a property name; unknown names give -1
    std::string_view value;
    bool accepted;
};

// GoogleTest finds this operator through the namespace of ValidationCase and uses it to print the
// row of a failing test; without it the row would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const ValidationCase& c) {
    return out << c.property << ": \"" << c.value << "\" -> " << (c.accepted ? "kept" : "dropped");
}

// The answers depend on the property as much as on the value: "auto" is kept for height but not
// for width, and "both" for clear but not for float. The colour test does not check ranges, so
// rgb(300,2,3) is kept. text-decoration keeps "underline blink" here, although
// filterTextDecoration drops blink.
const ValidationCase kCases[] = {
    // Colours: the value is lower-cased for the test, not for storing.
    {"color", "RED", true},
    {"color", "red", true},
    {"color", "#abc", true},
    {"color", "RGB(1,2,3)", true},
    {"color", "rgb(300,2,3)", true},
    {"color", "transparent", false},
    {"color", "inherit", false},
    {"color", "bogus", false},
    {"color", "", false},
    {"background-color", "Window", true},
    {"border-left-color", "#00ff00", true},
    {"text-decoration-color", "blue", true},
    {"outline-color", "invert", true},
    {"outline-color", "INVERT", true},
    {"outline-color", "navy", true},
    {"outline-color", "auto", false},
    // Font keywords.
    {"font-weight", "BOLD", true},
    {"font-weight", "bold italic", false},
    {"font-weight", "light", true},
    {"font-weight", "900", true},
    {"font-weight", "950", false},
    {"font-weight", "inherit", false},
    {"font-style", "Italic", true},
    {"font-style", "bold", false},
    {"font-variant", "small-caps", true},
    {"font-variant", "italic", false},
    // Lengths never accept a bare number, and the margins no auto.
    {"margin-left", "0", false},
    {"margin-left", "0pt", true},
    {"margin-left", "0PT", true},
    {"margin-left", "auto", false},
    {"margin-top", "-1.5em", true},
    {"padding-bottom", "10%", true},
    {"width", "auto", false},
    {"width", "100px", true},
    {"height", "auto", true},
    {"top", "AUTO", true},
    {"left", "5", false},
    {"text-indent", "2em", true},
    {"border-spacing", "1px", true},
    {"line-height", "1.5", false},
    {"line-height", "normal", true},
    {"line-height", "14pt", true},
    {"letter-spacing", "normal", true},
    {"word-spacing", "1px", true},
    {"vertical-align", "5px", false},
    {"vertical-align", "text-top", true},
    // Border widths and styles.
    {"outline-width", "thin", true},
    {"outline-width", "2px", true},
    {"outline-width", "hidden", false},
    {"border-top-width", "THICK", true},
    {"border-top-width", "2", false},
    {"border-top-style", "solid", true},
    {"border-bottom-style", "Hidden", true},
    {"outline-style", "groove", true},
    {"border-left-style", "thin", false},
    // Numbers.
    {"z-index", "-2", true},
    {"z-index", "auto", true},
    {"z-index", "2.5", false},
    {"opacity", ".5", true},
    {"opacity", "50%", false},
    {"opacity", "- 1", true},
    {"orphans", "3", true},
    {"orphans", "three", false},
    {"widows", "-1", false},
    // Any value.
    {"font-size", "large", true},
    {"font-size", "120%", true},
    {"font-size", "12pt", true},
    {"font-size", "inherit", true},
    {"font-family", "Anything At All", true},
    {"quotes", "none", true},
    {"text-decoration", "underline blink", true},
    // Keyword lists with gaps.
    {"list-style-type", "hebrew", false},
    {"list-style-type", "hiragana-iroha", false},
    {"list-style-type", "georgian", true},
    {"list-style-type", "none", true},
    {"display", "compact", false},
    {"display", "marker", false},
    {"display", "table-caption", true},
    {"display", "BLOCK", true},
    {"text-align", "-konq-center", false},
    {"text-align", "justify", true},
    {"clear", "both", true},
    {"float", "both", false},
    {"caption-side", "top", true},
    {"direction", "rtl", true},
    {"empty-cells", "show", true},
    {"border-collapse", "separate", true},
    {"background-attachment", "fixed", true},
    {"background-attachment", "repeat", false},
    {"list-style-position", "inside", true},
    {"overflow", "scroll", true},
    {"page-break-after", "always", true},
    {"page-break-inside", "always", false},
    {"position", "static", true},
    {"table-layout", "fixed", true},
    {"text-transform", "uppercase", true},
    {"unicode-bidi", "bidi-override", true},
    {"visibility", "collapse", true},
    {"white-space", "nowrap", true},
    // Never kept.
    {"list-style-image", "url(a.png)", false},
    {"background-image", "url(a.png)", false},
    {"background-repeat", "repeat-x", false},
    {"margin", "1px", false},
    {"border", "1px solid red", false},
    {"font", "12pt Arial", false},
    {"cursor", "pointer", false},
    {"content", "none", false},
    {"colour", "red", false},
};

// Empty on purpose: it only turns each table row into a test of its own, so one wrong row does not
// hide the others.
class PropertyValues : public testing::TestWithParam<ValidationCase> {};

TEST_P(PropertyValues, AreKeptOrDroppedAsTheTableSays) {
    const ValidationCase& c = GetParam();
    // An unknown name such as "colour" arrives here as id -1, which must be refused like any other
    // unusable id.
    EXPECT_EQ(isValidValue(propertyId(c.property), c.value), c.accepted);
}

// With no name function given, tests are numbered by row, so a row put in the middle shifts the
// numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Table, PropertyValues, testing::ValuesIn(kCases));

// The expected answer for the inherit test, written out separately from the validation code. A
// property that begins or ceases to take any value has to be changed here as well.
bool acceptsAnyValue(std::int16_t id) {
    return id == Property::FontFamily || id == Property::FontSize || id == Property::Quotes ||
           id == Property::TextDecoration;
}

// Comparing for equality checks both directions: it fails if another property starts to keep
// "inherit", and also if one of the four stops.
TEST(PropertyValidation, InheritOnlyWhereAnyValueIs) {
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        EXPECT_EQ(isValidValue(id, "inherit"), acceptsAnyValue(id)) << propertyName(id);
        EXPECT_EQ(isValidValue(id, "INHERIT"), acceptsAnyValue(id)) << propertyName(id);
    }
}

TEST(PropertyValidation, NeverAcceptedPropertiesKeepNothing) {
    const std::int16_t never[] = {
        Property::Background,       Property::BackgroundImage, Property::BackgroundPosition,
        Property::BackgroundRepeat, Property::Border,          Property::BorderTop,
        Property::BorderRight,      Property::BorderBottom,    Property::BorderLeft,
        Property::BorderColor,      Property::BorderStyle,     Property::BorderWidth,
        Property::Clip,             Property::Content,         Property::CounterIncrement,
        Property::CounterReset,     Property::Cursor,          Property::Font,
        Property::FontSizeAdjust,   Property::FontStretch,     Property::ListStyle,
        Property::ListStyleImage,   Property::Margin,          Property::MarkerOffset,
        Property::Outline,          Property::Padding,         Property::Page,
        Property::Size,             Property::TextShadow,
    };
    // Most of these are good values elsewhere in the table: "red" for color, "1px" for
    // word-spacing, "auto" for height, "thin" for outline-width. A refusal here therefore comes
    // from the property, not from the value.
    const std::string_view values[] = {"red", "1px", "0", "none", "auto", "solid", "url(a.png)", "", "thin"};
    for (std::int16_t id : never) {
        for (std::string_view value : values) {
            EXPECT_FALSE(isValidValue(id, value)) << propertyName(id) << ": " << value;
        }
    }
}

TEST(PropertyValidation, IdsOutsideTheTableKeepNothing) {
    // -1 is what an unknown name gives and kPropertyCount is the first id past the end; the limits
    // of the type catch a range check that looks at one side only.
    const std::int16_t ids[] = {-1, -2, kPropertyCount, 500, std::numeric_limits<std::int16_t>::max(),
                                std::numeric_limits<std::int16_t>::min()};
    for (std::int16_t id : ids) {
        EXPECT_FALSE(isValidValue(id, "red")) << id;
        // Some properties keep any value, so "inherit" would reveal an id that was wrongly mapped
        // onto one of them.
        EXPECT_FALSE(isValidValue(id, "inherit")) << id;
    }
}

TEST(PropertyValidation, LongValuesAreLowerCasedWhole) {
    // Longer than any stack copy: the test still sees the lower-cased text.
    std::string longLength = std::string(200, '1') + "PX";
    // The unit is in the last two bytes, so a copy cut short would leave bare digits and the value
    // would be refused.
    EXPECT_TRUE(isValidValue(Property::MarginTop, longLength));
    std::string longNumber(200, '1');
    // The same 200 digits are no length for margin-top but an integer for orphans: the digits are
    // tested as text, so no number type can overflow.
    EXPECT_FALSE(isValidValue(Property::MarginTop, longNumber));
    EXPECT_TRUE(isValidValue(Property::Orphans, longNumber));
    EXPECT_FALSE(isValidValue(Property::Color, std::string(100, 'R')));
}

// isValidValue decides on the value as if it were lower-cased, but only the
// colour test makes the lower-cased copy: keywords are looked up ignoring
// case and the numeric tests compare their unit's letters in either case.
// Every property, against values of every kind in several letter cases,
// must answer as it does for the lower-cased value.
std::vector<std::string> caseVariants(const std::string& text) {
    // The variants of "1px" are "1px", "1PX" and "1pX": positions count every character, so x at
    // index 2 is raised in the alternating copy and p at index 1 is not. Letters that are already
    // capitals stay so in all three.
    std::string upper = text;
    std::string alternating = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A plain range check leaves digits, signs and bytes above 127, such as the \xC2 in one
        // sample, as they are.
        if (c >= 'a' && c <= 'z') {
            upper[i] = static_cast<char>(c - 'a' + 'A');
            if (i % 2 == 0) alternating[i] = upper[i];
        }
    }
    return {text, upper, alternating};
}

std::vector<std::string> sampleValues() {
    // Many samples are near misses, such as "1p" or "1..5", since a test that folds case wrongly
    // is likeliest to slip where a value almost matches.
    std::vector<std::string> values = {
        "", "0", "1", "-1", "- 1", ".5", "1.5", "1..5", "12", "-", ".", "1px", "1PX", "1Px", "1pX", "2em", "3ex",
        "4in", "5cm", "6mm", "7pt", "8pc", "9%", "10%x", "1p", "1e", "1c", "1i", "1m", "px", "1pxyz", "1 px",
        "-.5em", "1.2.3pt", "red", "#fff", "#FFF", "#abcdef", "#ABCDEF", "rgb(1,2,3)", "RGB(1,2,3)", "rgba(1,2,3,.5)",
        "transparent", "inherit", "initial", "auto", "none", "normal", "bold", "bolder", "100", "900", "1000",
        "italic", "oblique", "small-caps", "inline-block", "list-item", "table-row-group", "-konq-center",
        "center", "left", "right", "justify", "thin", "medium", "thick", "dotted", "solid", "hidden", "invert",
        "a", "ab", "abc", "twenty-characters-xx", "twenty-one-characters", "nowrap", "pre", "baseline", "sub",
        "text-top", "underline", "1px solid red", "var(--x)", "calc(1px + 2px)", "\t1px", "1px\t", "1\xC2px",
    };
    // Keyword ids start at 1 and the count is itself a valid id, hence <=. Taking the words from
    // the table means that a new keyword is covered without a change here.
    for (int id = 1; id <= kValueKeywordCount; ++id) values.push_back(valueKeyword(static_cast<std::int16_t>(id)));
    return values;
}

TEST(ValidationInAnyCase, EveryPropertyAnswersAsForTheLowerCasedValue) {
    for (const std::string& value : sampleValues()) {
        for (const std::string& variant : caseVariants(value)) {
            const std::string lowered = lowerCopy(variant);
            // Starts one below the first id and ends one past the last, so the refusal of unknown
            // ids is compared too.
            for (std::int16_t property = -1; property <= kPropertyCount; ++property) {
                EXPECT_EQ(isValidValue(property, variant), isValidValue(property, lowered))
                    << "property " << property << ": \"" << variant << '"';
            }
        }
    }
}

// isLength accepts lower-case units alone, so running it on the lowered copy gives the reference:
// "1PX" must pass because "1px" does.
TEST(ValidationInAnyCase, LengthIgnoringCaseIsLengthOfTheLowerCasedText) {
    for (const std::string& value : sampleValues()) {
        for (const std::string& variant : caseVariants(value)) {
            EXPECT_EQ(isLengthIgnoringCase(variant), isLength(lowerCopy(variant))) << '"' << variant << '"';
        }
    }
    // Every two-byte unit after a digit.
    for (int a = 1; a < 256; ++a) {
        // Both loops start at 1 and cover 255 times 255 pairs. They would catch a shortcut that
        // folds case by setting bit 0x20, which turns byte 0x05 into a percent sign. ASSERT stops
        // at the first mismatch instead of printing thousands.
        for (int b = 1; b < 256; ++b) {
            const std::string text = {'1', static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(isLengthIgnoringCase(text), isLength(lowerCopy(text))) << a << ' ' << b;
        }
    }
}

}  // namespace
}  // namespace cssfilter
