// The CSS reader at extreme sizes: a 50 MB style sheet of one rule, a
// million commas in one prelude, a hundred thousand nested braces, a million
// small rules, a million distinct selectors, numbers of 400 digits in every
// property. Each runs in seconds (see extreme_sizes.h), which is the check
// that the reader stays linear: a quadratic step here would not finish.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/stylesheet.h"
#include "hostile/extreme_sizes.h"
#include "reader/keywords.h"
#include "reader/parse_style_sheet.h"
#include "base/property_ids.h"

namespace cssfilter {
namespace {

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text.append(piece);
    return text;
}

std::size_t selectorCount(const Stylesheet& sheet) {
    std::size_t count = 0;
    for (const auto& rule : sheet.rules()) count += rule->selectors().size();
    return count;
}

TEST(ReaderExtremes, FiftyMegabyteSheetOfOneRule) {
    const std::string face(50u << 20, 'f');
    const std::string text = "p { color: red; font-family: " + face + "; margin-left: 1pt }";
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet(text, sheet), ScanOutcome::Complete);
    ASSERT_EQ(sheet.rules().size(), 1u);
    const DeclarationSet& p = sheet.declarationsFor("p");
    EXPECT_EQ(p.valueOf(Property::Color), "red");
    EXPECT_EQ(p.valueOf(Property::FontFamily).size(), face.size());
    EXPECT_EQ(p.valueOf(Property::MarginLeft), "1pt");
}

TEST(ReaderExtremes, FiftyMegabytesOfCommentAndWhiteSpace) {
    const std::string text = "/*" + std::string(25u << 20, '*') + "*/" + std::string(25u << 20, ' ') + "p{color:red}";
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet(text, sheet), ScanOutcome::Complete);
    ASSERT_EQ(sheet.rules().size(), 1u);
    EXPECT_EQ(sheet.declarationsFor("p").valueOf(Property::Color), "red");
}

TEST(ReaderExtremes, MillionCommasInOnePrelude) {
    const std::string text = "h1" + std::string(1'000'000, ',') + "h2 { color: red }";
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet(text, sheet), ScanOutcome::Complete);
    ASSERT_EQ(sheet.rules().size(), 1u);
    ASSERT_EQ(sheet.rules()[0]->selectors().size(), 2u);
    EXPECT_EQ(sheet.rules()[0]->selectors()[1]->text(), "h2");
}

// A rule's block ends at its first "}": the other braces are text of the
// block body or of the next prelude.
TEST(ReaderExtremes, HundredThousandNestedBraces) {
    for (std::string_view opener : {"{", "p {"}) {
        const std::string text = repeated(opener, 100'000) + "color: red" + std::string(100'000, '}') + "q{color:blue}";
        Stylesheet sheet;
        ASSERT_EQ(parseStyleSheet(text, sheet), ScanOutcome::Complete) << opener;
        const bool ruleBlock = opener == "p {";
        ASSERT_EQ(sheet.rules().size(), ruleBlock ? 2u : 1u) << opener;
        const std::string next = std::string(99'999, '}') + "q";
        EXPECT_EQ(sheet.declarationsFor(next).valueOf(Property::Color), "blue") << opener;
        if (ruleBlock) {
            EXPECT_TRUE(sheet.declarationsFor("p").empty());
        }
    }
}

// An at-rule's block ends at the "}" that balances its "{", however deep
// the blocks inside it go.
TEST(ReaderExtremes, HundredThousandNestedAtRuleBlocks) {
    const std::string text = repeated("@media x {", 100'000) + "p { color: red" + std::string(100'001, '}') +
                             "q{color:blue}";
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet(text, sheet), ScanOutcome::Complete);
    ASSERT_EQ(sheet.rules().size(), 1u);
    EXPECT_EQ(sheet.declarationsFor("q").valueOf(Property::Color), "blue");
}

TEST(ReaderExtremes, MillionSmallRules) {
    const std::size_t count = hostile::extremeCount(1'000'000);
    const std::string text = repeated("p{color:red}", count) + "p{color:blue}";
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet(text, sheet), ScanOutcome::Complete);
    EXPECT_EQ(sheet.rules().size(), count + 1);
    EXPECT_EQ(sheet.declarationsFor("p").valueOf(Property::Color), "blue");
    EXPECT_EQ(sheet.collectDeclarations("p").size(), count + 1);
}

// One rule with a million selectors and a million rules of one selector
// each: looking up the declarations of every name stays linear.
TEST(ReaderExtremes, MillionDistinctSelectors) {
    const std::size_t count = hostile::extremeCount(1'000'000);
    std::string oneRule;
    std::string manyRules;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "s" + std::to_string(i);
        oneRule += name + ",";
        manyRules += name + "{z-index:" + std::to_string(i % 10) + "}";
    }
    oneRule += "{color:red}";
    for (const std::string* text : {&oneRule, &manyRules}) {
        Stylesheet sheet;
        ASSERT_EQ(parseStyleSheet(*text, sheet), ScanOutcome::Complete);
        ASSERT_EQ(selectorCount(sheet), count);
        std::size_t found = 0;
        for (std::size_t i = 0; i < count; i += 1000) {
            found += sheet.collectDeclarations("s" + std::to_string(i)).size();
        }
        EXPECT_EQ(found, count / 1000);
    }
}

// A number of 400 digits in every property, plain, as a length, with a
// sign, a fraction and a percent sign, and in every colour form: nothing
// crashes, and whatever the reader keeps stays within what it was given.
TEST(ReaderExtremes, FourHundredDigitNumbersInEveryProperty) {
    const std::string digits(400, '9');
    const std::string values[] = {
        digits, digits + "pt", "-" + digits + "px", digits + "." + digits + "em", digits + "%", "." + digits + "in",
        "#" + digits, "rgb(" + digits + "," + digits + "," + digits + ")",
        "rgb(" + digits + "%,-" + digits + "%,0%)", "rgba(1,2,3," + digits + ")",
        digits + "pt " + digits + "pt " + digits + "pt " + digits + "pt",
        digits + "pt solid #" + digits.substr(0, 6), "1e" + digits, "0x" + digits,
    };
    std::string text;
    for (std::int16_t id = 0; id <= 102; ++id) {
        text += std::string("p") + std::to_string(id) + " {";
        for (const std::string& value : values) text += std::string(propertyName(id)) + ": " + value + "; ";
        text += "}\n";
    }
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet(text, sheet), ScanOutcome::Complete);
    ASSERT_EQ(sheet.rules().size(), 103u);
    for (const auto& rule : sheet.rules()) {
        for (const auto& declaration : rule->declarations()) {
            EXPECT_LT(declaration->value.size(), 3000u);
            EXPECT_NE(propertyName(declaration->property), nullptr);
        }
    }
}

}  // namespace
}  // namespace cssfilter
