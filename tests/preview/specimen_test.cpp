// A specimen document carried whole inside srcdoc, with the declarations of
// one side of the trip on the element that shows them.
#include <gtest/gtest.h>

#include <string>

#include "cli/preview/specimen.h"

namespace cssfilter::cli {
namespace {

// Counts the occurrences of `needle`.
std::size_t countOf(const std::string& haystack, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
    return count;
}

TEST(SpecimenFrame, HoldsAHostileDocumentInOneAttribute) {
    const std::string hostile = "font-family: \"</iframe><script>alert(1)</script>\"; color: red\" onload=\"x";
    const std::string frame = specimenFrame(specimenDocument(SpecimenShape::Paragraph, {hostile}), "p\"><b>");

    // One element, opened and closed once, with no markup of its own inside.
    EXPECT_EQ(countOf(frame, "<iframe"), 1u);
    EXPECT_EQ(countOf(frame, "</iframe>"), 1u);
    EXPECT_TRUE(frame.ends_with("\"></iframe>"));
    EXPECT_EQ(countOf(frame, "<"), 2u) << frame;
    EXPECT_EQ(countOf(frame, ">"), 2u) << frame;
    EXPECT_NE(frame.find("sandbox=\"\""), std::string::npos);
    // The declaration was escaped for the style attribute inside the
    // document, and the document again for srcdoc.
    EXPECT_NE(frame.find("&amp;quot;&amp;lt;/iframe&amp;gt;&amp;lt;script&amp;gt;"), std::string::npos) << frame;
}

TEST(SpecimenDocument, CharacterStylesStyleOnlyAFewWords) {
    const std::string document = specimenDocument(SpecimenShape::CharacterRun, {"font-weight: bold", "color: red"});
    EXPECT_NE(document.find("<span style=\"font-weight: bold; color: red;\">a few words carry the style</span>"),
              std::string::npos)
        << document;
    const std::string paragraph = specimenDocument(SpecimenShape::Paragraph, {});
    EXPECT_NE(paragraph.find("<p style=\"\">The quick brown fox"), std::string::npos) << paragraph;
}

}  // namespace
}  // namespace cssfilter::cli
