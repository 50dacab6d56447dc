// Input text on the preview page stays text: escaping for element content
// and attributes, and a specimen document carried whole inside srcdoc.
#include <gtest/gtest.h>

#include <string>

#include "cli/preview/html_escape.h"
#include "cli/preview/specimen.h"

namespace cssfilter::cli {
namespace {

struct EscapeCase {
    std::string input;
    std::string escaped;
};

TEST(HtmlEscaping, MarkupCharactersBecomeReferences) {
    const EscapeCase cases[] = {
        {"p.note", "p.note"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & b", "a &amp; b"},
        {"&amp;", "&amp;amp;"},
        {"x\" onload=\"y", "x&quot; onload=&quot;y"},
        {"it's", "it&#39;s"},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeHtmlText(c.input), c.escaped) << c.input;
        EXPECT_EQ(escapeHtmlAttribute(c.input), c.escaped) << c.input;
    }
}

TEST(HtmlEscaping, WhatNoDocumentMayHoldBecomesTheReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    const EscapeCase cases[] = {
        {std::string("a\0b", 3), "a" + replacement + "b"},
        {"\x01\x1F\x7F", replacement + replacement + replacement},
        {"caf\xC3\xA9 \xE2\x80\x9C\xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x80\x9C\xF0\x9F\x98\x80"},  // UTF-8 kept
        {"\xE9t\xE9", replacement + "t" + replacement},                   // a lone Windows-1252 byte
        {"\xC0\xAF", replacement + replacement},                           // an overlong "/"
        {"\xED\xA0\x80", replacement + replacement + replacement},         // a surrogate
        {"\xE2\x80", replacement + replacement},                           // cut short at the end
    };
    for (const auto& c : cases) EXPECT_EQ(escapeHtmlText(c.input), c.escaped);
}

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
