// Input text on the preview page stays text: escaping for element content
// and attributes.
#include <gtest/gtest.h>

#include <string>

#include "cli/preview/html_escape.h"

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
    for (const auto& c : cases) EXPECT_EQ(escapeHtmlText(c.input), c.escaped) << c.input;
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

}  // namespace
}  // namespace cssfilter::cli
