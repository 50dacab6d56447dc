/*
 * Checks colours along two routes. The case files hold pairs of an input and its expected result,
 * and checkColorCases parses the input, hands it to readColor and compares the channels it gets
 * back. The other tests send whole declarations through expectLowered and compare the text that
 * comes out, or the reason for a drop. The tests share no state besides the constant set of
 * accepted inputs, so their order does not matter.
 */
#include "lower/values/color_values.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "lower/syntax/css_parser.h"
#include "lowering_cases.h"
#include "support/corpus_files.h"

namespace cssfilter::lower {
namespace {

using nlohmann::json;
using testing::expectLowered;
using testing::lowered;

// The colour cases of the public css-parsing-tests, beside the corpus.
std::optional<json> readColorCases(const std::string& name) {
    std::ifstream in(cssfilter_test::corpusDir().parent_path() / "css-parsing-tests" / name);
    // A case file that cannot be opened gives nullopt, which the caller turns into a skip; a file
    // that opens but holds malformed JSON makes json::parse throw, so the test fails.
    if (!in) return std::nullopt;
    return json::parse(in);
}

// Clamps first, then rounds halves up: 127.5 becomes 128, 300 becomes 255 and -5 becomes 0.
// Without the clamp, channels out of range would compare as different bytes.
int byteOf(double channel) { return static_cast<int>(std::floor(std::clamp(channel, 0.0, 255.0) + 0.5)); }

// The cases were written for CSS Color 3. Browsers now read colours as
// CSS Color 4 does, and so does the lowering: rgb() and rgba() are the same
// function (three channels or four), an alpha may be a percentage, and a hue
// may be an angle. These inputs are colours there.
const std::set<std::string> kColorFourAccepts = {
    "rgb(0, 0, 0, 0)",      "rgb(0%, 0%, 0%, 0%)",         "rgb(0%, 0%, 0%, 0)",
    "rgba(255, 255, 255, 0%)", "rgba(0, 0, 0)",            "rgba(0%, 0%, 0%)",
    "rgba(0%, 0%, 0%, 0%)", "hsl(30deg, 100%, 100%)",     "hsl(0, 0%, 0%, 0%)",
    "hsla(30deg, 100%, 100%, 1)", "hsla(0, 0%, 0%, 50%)",
};

// Checks every case of one file; `scale` is what the file's channels run to
// (1 or 255).
void checkColorCases(const std::string& file, double scale) {
    const auto cases = readColorCases(file);
    // GTEST_SKIP returns from this function alone, which ends the test because each caller has
    // nothing after the call.
    if (!cases) GTEST_SKIP() << file << " not on this machine";
    ASSERT_TRUE(cases->is_array());
    // Inputs and results alternate in one flat array, hence the step of two. Testing i + 1 keeps
    // the result's index in range and avoids an unsigned subtraction that would wrap on an empty
    // array.
    for (std::size_t i = 0; i + 1 < cases->size(); i += 2) {
        const std::string input = (*cases)[i].get<std::string>();
        const json& expected = (*cases)[i + 1];
        SCOPED_TRACE(file + ": " + input);
        const auto value = parseOneComponentValue(input);
        // Input that is not exactly one component value gets a default outcome, which must not
        // count as a colour if the null case below is to pass.
        const ColorOutcome outcome = value ? readColor(*value) : ColorOutcome{};
        const bool isColor =
            outcome.kind == ColorOutcome::Kind::Color || outcome.kind == ColorOutcome::Kind::FilterReads;
        // The type of the expected JSON picks the check: a string means currentcolor, null means
        // no colour, and an array holds three channels and an alpha. In the null case the set
        // permits a colour but does not demand one.
        if (expected.is_string()) {
            EXPECT_EQ(outcome.kind, ColorOutcome::Kind::CurrentColor);
        } else if (expected.is_null()) {
            EXPECT_TRUE(!isColor || kColorFourAccepts.count(input) != 0);
        } else {
            // A failed ASSERT leaves the function, so the cases after it in the file are not run.
            ASSERT_TRUE(isColor);
            // Brings the file's channel to 0 to 255 before rounding: 0.5 with scale 1 is 127.5 and
            // so 128, while 128 with scale 255 stays 128.
            EXPECT_EQ(byteOf(outcome.color.red), byteOf(expected[0].get<double>() * 255 / scale));
            EXPECT_EQ(byteOf(outcome.color.green), byteOf(expected[1].get<double>() * 255 / scale));
            EXPECT_EQ(byteOf(outcome.color.blue), byteOf(expected[2].get<double>() * 255 / scale));
            // Alpha is not scaled, and it is compared unrounded, so it needs a tolerance.
            EXPECT_NEAR(outcome.color.alpha, std::clamp(expected[3].get<double>(), 0.0, 1.0), 1e-9);
        }
    }
}

TEST(ColorValues, ColorThreeCases) { checkColorCases("color3.json", 1); }
TEST(ColorValues, ColorThreeHslCases) { checkColorCases("color3_hsl.json", 1); }
TEST(ColorValues, ColorThreeKeywordCases) { checkColorCases("color3_keywords.json", 255); }

TEST(ColorValues, NamesTheFilterReadsStayAndHexIsWrittenInFull) {
    // A name the filter reads stays a name but turns to lower case; a short hex doubles its
    // digits, #abc to #aabbcc.
    expectLowered({
        {"color: red", "color: red"},
        {"color: RED", "color: red"},
        {"color: #abc", "color: #aabbcc"},
        {"color: #AABBCC", "color: #aabbcc"},
        {"color: aliceblue", "color: aliceblue"},
    });
}

TEST(ColorValues, OtherColoursAreComputed) {
    // Channels are rounded and clamped before they are written: 12.6, 300 and -5 give 0d, ff and
    // 00. An alpha of 1 leaves plain hex, as #abcf shows; any other gives rgba(), where hex 44 is
    // 68/255, written 0.2667.
    expectLowered({
        {"color: rgb(255, 0, 0)", "color: #ff0000"},
        {"color: rgb(255 128 0)", "color: #ff8000"},
        {"color: rgb(100%, 50%, 0%)", "color: #ff8000"},
        {"color: rgb(12.6, 300, -5)", "color: #0dff00"},
        {"color: hsl(120, 100%, 25%)", "color: #008000"},
        {"color: hsl(120deg 100% 25%)", "color: #008000"},
        {"color: hsl(0.5turn, 100%, 50%)", "color: #00ffff"},
        {"color: rebeccapurple", "color: #663399"},
        {"color: #abcf", "color: #aabbcc"},
        {"color: #11223344", "color: rgba(17,34,51,0.2667)"},
        {"color: rgb(0 0 0 / 50%)", "color: rgba(0,0,0,0.5)"},
        {"color: rgba(0, 0, 0, .175)", "color: rgba(0,0,0,0.175)"},
        {"color: hsla(0, 100%, 50%, 0.25)", "color: rgba(255,0,0,0.25)"},
        {"color: rgb(0 0 0 / 1)", "color: #000000"},
        {"color: hsl(0, 100%, calc(25% + 25%))", "color: #ff0000"},
        {"color: rgb(calc(255 / 5) 0 0 / calc(1 / 2))", "color: rgba(51,0,0,0.5)"},
    });
}

// The filter reads rgba() in every colour property (and keeps the alpha of
// a background), and a browser computes the same colour from it.
TEST(ColorValues, TransparentIsAColourWithoutAlpha) {
    // A zero alpha does not wipe the channels: rgba(255, 255, 255, 0) keeps its 255s.
    expectLowered({
        {"background-color: transparent", "background-color: rgba(0,0,0,0)"},
        {"background-color: rgba(255, 255, 255, 0)", "background-color: rgba(255,255,255,0)"},
        {"background: transparent", "background-color: rgba(0,0,0,0)"},
        {"color: TRANSPARENT", "color: rgba(0,0,0,0)"},
        {"border-color: #0000", "border-color: rgba(0,0,0,0)"},
        {"border: 1px solid transparent", "border: 1px solid rgba(0,0,0,0)"},
    });
}

TEST(ColorValues, CurrentColorTakesTheRulesColour) {
    testing::LoweringSetup withColor;
    // The colour 10, 20, 30 is 0a, 14, 1e in hex. In color itself the word means the parent's
    // colour, so that declaration is dropped although the rule has a colour.
    withColor.ruleColor = "rgb(10, 20, 30)";
    expectLowered({
        {"border-color: currentcolor", "border-color: #0a141e"},
        {"border: 1px solid currentColor", "border: 1px solid #0a141e"},
        {"color: currentcolor", "dropped: color: currentcolor is the parent's colour"},
    }, withColor);
    expectLowered({{"border-color: currentcolor", "dropped: currentcolor without a color in the rule"}});

    // The rule's colour may itself be a reference; it is resolved first, and the name navy then
    // stays a name.
    testing::LoweringSetup throughReference;
    throughReference.customProperties = "--text: navy";
    throughReference.ruleColor = "var(--text)";
    expectLowered({{"outline-color: currentcolor", "outline-color: navy"}}, throughReference);
}

TEST(ColorValues, WhatIsNoColourDropsTheDeclaration) {
    // Too few channels, five hex digits, percentages mixed with numbers, a bare number as
    // lightness and a length as a channel all fail. An unread function such as color-mix() gets a
    // reason of its own.
    expectLowered({
        {"color: rgb(1, 2)", "dropped: rgb(1, 2) is no colour"},
        {"color: #abcde", "dropped: #abcde is no colour"},
        {"color: rgb(10%, 50%, 0)", "dropped: rgb(10%, 50%, 0) is no colour"},
        {"color: hsl(10, 50%, 0)", "dropped: hsl(10, 50%, 0) is no colour"},
        {"color: rgb(calc(1px) 0 0)", "dropped: rgb(calc(1px) 0 0) is no colour"},
        {"color: color-mix(in srgb, red, blue)", "dropped: color-mix() is not read"},
    });
}

}  // namespace
}  // namespace cssfilter::lower
