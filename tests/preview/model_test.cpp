// The preview's model of a sheet, through the real import and export:
// styles in record order, each exported on its own, with the reason when a
// style gets no CSS, and the verdict on `convert` for the whole sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/host/command_failure.h"
#include "cli/preview/model.h"

namespace cssfilter::cli {
namespace {

// Copies the text byte for byte, so a character above 0x7F reaches the import as the single byte
// it was written as: \xE9 stays 0xE9.
Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

PreviewReport previewOf(std::string_view css) { return previewOfCss("test.css", bytesOf(css)); }

TEST(PreviewModel, ExportsEveryStyleOnItsOwnSoThatOneRefusedNameSparesTheOthers) {
    // The style that export refuses stands first, so a failure that carried over from one style to
    // the next would show in h1.
    const PreviewReport report = previewOf("p#refused { color: red } h1 { color: red }");
    ASSERT_EQ(report.styles.size(), 2u);

    const PreviewStyle& refused = report.styles[0];
    EXPECT_EQ(refused.name, "p#refused");
    // The same code 11 turns up three times: as this number, in the style's own reason below, and
    // in the verdict for the whole sheet.
    EXPECT_EQ(refused.exportError, 11u);
    EXPECT_FALSE(refused.hasRule);
    EXPECT_EQ(refused.trip.noCss,
              "export fails for this style: error 11: a style name cannot be written as a CSS selector");

    const PreviewStyle& heading = report.styles[1];
    ASSERT_TRUE(heading.hasRule);
    EXPECT_EQ(heading.converted.selector, "h1");
    // Five characters take in the selector, the brace and the carriage return, which pins the CRLF
    // line end as well as the name.
    EXPECT_EQ(heading.exportedText.substr(0, 5), "h1 {\r");
    // Although h1 exports by itself, one refused name is enough to make the conversion of the
    // whole sheet fail.
    EXPECT_EQ(report.end.convertFailure, "convert fails for the whole sheet: error 11: a style name cannot be written as a "
                                     "CSS selector");
    const PreviewCounts counts = report.counts();
    // The refused style is counted twice, once as failed and once as without CSS; h1 adds to
    // neither count.
    EXPECT_EQ(counts.failed, 1u);
    EXPECT_EQ(counts.withoutCss, 1u);
}

TEST(PreviewModel, OnlyTheFirstNormalStyleIsLeftOut) {
    // The two names differ only in case. The second must still get its rule, with the selector in
    // its own spelling.
    const PreviewReport report = previewOf("[NORMAL] { color: red } [normal] { color: blue }");
    ASSERT_EQ(report.styles.size(), 2u);
    EXPECT_FALSE(report.styles[0].hasRule);
    EXPECT_EQ(report.styles[0].trip.noCss,
              "export never writes the first style named [NORMAL], the host\u2019s normal style");
    ASSERT_TRUE(report.styles[1].hasRule);
    EXPECT_EQ(report.styles[1].converted.selector, "[normal]");
    // Exported on their own, the styles give what they give together.
    EXPECT_TRUE(report.end.remarks.empty());
    EXPECT_TRUE(report.end.convertFailure.empty());
}

TEST(PreviewModel, SaysWhyAStyleGetsNoCss) {
    // The span also sets a color, so its missing CSS cannot be put down to a lack of formatting.
    // The em is the reverse case: its display is accepted as kind 2, but it sets nothing else.
    const PreviewReport report =
        previewOf("span.hidden { display: none; color: red } em { display: inline } div p { color: red }");
    ASSERT_EQ(report.styles.size(), 3u);
    EXPECT_EQ(report.styles[0].trip.kind, 0u);
    EXPECT_EQ(report.styles[0].trip.noCss,
              "the record is neither a paragraph nor a character style (display \u201Cnone\u201D), and export "
              "writes only those");
    EXPECT_EQ(report.styles[1].trip.kind, 2u);
    EXPECT_EQ(report.styles[1].trip.noCss, "the record marks no character formatting, so export writes no rule");
    // A blank in a name becomes an underscore in the selector; the style still finds its declarations.
    ASSERT_TRUE(report.styles[2].hasRule);
    EXPECT_EQ(report.styles[2].converted.selector, "div_p");
    ASSERT_EQ(report.styles[2].original.size(), 1u);
    EXPECT_EQ(report.styles[2].differences.declarations[0].outcome, Outcome::Changed);
}

TEST(PreviewModel, MarksTableLikeStylesAndTheirFrames) {
    // Only tr declares a display. The td must come out as table-cell without one, and p is the
    // counter-case with no frame and an empty code.
    const PreviewReport report = previewOf("td { border-left-width: 1pt } tr { display: table-row } p { color: red }");
    ASSERT_EQ(report.styles.size(), 3u);
    EXPECT_TRUE(report.styles[0].trip.hasFrame);
    EXPECT_EQ(report.styles[0].trip.displayCode, "table-cell");
    EXPECT_TRUE(report.styles[1].trip.hasFrame);
    EXPECT_EQ(report.styles[1].trip.displayCode, "table-row");
    EXPECT_FALSE(report.styles[2].trip.hasFrame);
    EXPECT_EQ(report.styles[2].trip.displayCode, "");
}

TEST(PreviewModel, ReadsUtf16AsTheImportDoes) {
    const std::string narrow = "p.caf\xE9 { color: red }";
    // FF FE is the byte order mark of little-endian UTF-16, so each character follows as its low
    // byte and then a zero. Widening this way works because é has the value E9 in Windows-1252 and
    // in Unicode alike; characters from 0x80 to 0x9F would need a real conversion.
    Bytes utf16 = {0xFF, 0xFE};
    for (const char c : narrow) {
        utf16.push_back(static_cast<std::uint8_t>(c));
        utf16.push_back(0);
    }
    const PreviewReport fromUtf16 = previewOfCss("utf16.css", utf16);
    const PreviewReport fromNarrow = previewOf(narrow);
    ASSERT_EQ(fromUtf16.styles.size(), 1u);
    // Names in the report are UTF-8, so the one byte E9 is expected as the two bytes C3 A9 from
    // either encoding.
    EXPECT_EQ(fromUtf16.styles[0].name, "p.caf\xC3\xA9");
    EXPECT_EQ(fromUtf16.styles[0].name, fromNarrow.styles[0].name);
    ASSERT_EQ(fromUtf16.styles[0].original.size(), 1u);
    EXPECT_EQ(fromUtf16.styles[0].original[0].text, "color: red");
}

TEST(PreviewModel, FailsWithTheImportsCode) {
    const char* const refused[] = {"/* only a comment */", "<html><body></body></html>"};
    for (const char* css : refused) {
        try {
            previewOf(css);
            // Reached only when nothing was thrown; without it, an accepted sheet would pass the
            // test silently.
            ADD_FAILURE() << css;
        } catch (const CommandFailure& failure) {
            EXPECT_EQ(failure.exitStatus(), 9) << css;
        }
    }
}

TEST(PreviewModel, TheBundledExampleGoesAllTheWay) {
    const std::filesystem::path example = std::filesystem::path(CSSFILTER_SOURCE_DIR) / "examples" / "report.css";
    std::ifstream in(example, std::ios::binary);
    if (!in) GTEST_SKIP() << "no bundled example at " << example;
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string css((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const PreviewReport report = previewOf(css);
    EXPECT_TRUE(report.end.convertFailure.empty()) << report.end.convertFailure;
    EXPECT_TRUE(report.end.remarks.empty());
    ASSERT_FALSE(report.styles.empty());
    for (const PreviewStyle& style : report.styles) {
        EXPECT_FALSE(style.original.empty()) << style.name;
        // There is one comparison for each declaration as written, even for a style without a
        // rule, so the two lists can be walked side by side.
        EXPECT_EQ(style.differences.declarations.size(), style.original.size()) << style.name;
        if (style.hasRule) {
            EXPECT_FALSE(style.converted.declarations.empty()) << style.name;
        }
    }
}

}  // namespace
}  // namespace cssfilter::cli
