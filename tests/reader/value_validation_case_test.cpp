// isValidValue decides on the value as if it were lower-cased, but only the
// colour test makes the lower-cased copy: keywords are looked up ignoring
// case and the numeric tests compare their unit's letters in either case.
// Every property, against values of every kind in several letter cases,
// must answer as it does for the lower-cased value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reader/keywords.h"
#include "reader/value_tokens.h"
#include "reader/value_validation.h"

namespace cssfilter {
namespace {

std::vector<std::string> caseVariants(const std::string& text) {
    std::string upper = text;
    std::string alternating = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'a' && c <= 'z') {
            upper[i] = static_cast<char>(c - 'a' + 'A');
            if (i % 2 == 0) alternating[i] = upper[i];
        }
    }
    return {text, upper, alternating};
}

std::vector<std::string> sampleValues() {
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
    for (int id = 1; id <= kValueKeywordCount; ++id) values.push_back(valueKeyword(static_cast<std::int16_t>(id)));
    return values;
}

TEST(ValidationInAnyCase, EveryPropertyAnswersAsForTheLowerCasedValue) {
    for (const std::string& value : sampleValues()) {
        for (const std::string& variant : caseVariants(value)) {
            const std::string lowered = lowerCopy(variant);
            for (std::int16_t property = -1; property <= kPropertyCount; ++property) {
                EXPECT_EQ(isValidValue(property, variant), isValidValue(property, lowered))
                    << "property " << property << ": \"" << variant << '"';
            }
        }
    }
}

TEST(ValidationInAnyCase, LengthIgnoringCaseIsLengthOfTheLowerCasedText) {
    for (const std::string& value : sampleValues()) {
        for (const std::string& variant : caseVariants(value)) {
            EXPECT_EQ(isLengthIgnoringCase(variant), isLength(lowerCopy(variant))) << '"' << variant << '"';
        }
    }
    // Every two-byte unit after a digit.
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const std::string text = {'1', static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(isLengthIgnoringCase(text), isLength(lowerCopy(text))) << a << ' ' << b;
        }
    }
}

}  // namespace
}  // namespace cssfilter
