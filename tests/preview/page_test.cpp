// The page as text: the styles as data that no input can break out of,
// the notes that many declarations share written once, and the parts a
// test or a person looks for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli/preview/model.h"
#include "cli/preview/page.h"

namespace cssfilter::cli {
namespace {

using nlohmann::json;

std::size_t countOf(const std::string& haystack, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
    return count;
}

std::string dataOf(const std::string& page, const std::string& id) {
    const std::string open = "<script type=\"application/json\" id=\"" + id + "\">";
    const std::size_t start = page.find(open);
    if (start == std::string::npos) return {};
    const std::size_t end = page.find("</script>", start);
    return page.substr(start + open.size(), end - start - open.size());
}

std::string pageOf(std::string_view css) {
    return renderPreviewPage(previewOfCss("test.css", Bytes(css.begin(), css.end())));
}

TEST(PreviewPage, KeepsHostileTextInsideItsData) {
    const std::string page = pageOf(
        "p.a</script><script>alert(1)</script> { font-family: \"</script><!--\"; color: red }\n"
        "h1 { background-image: url(\"javascript:alert(1)\"); color: blue }");
    // The page's own script and its three lists of data, nothing else.
    EXPECT_EQ(countOf(page, "<script"), 4u);
    EXPECT_EQ(countOf(page, "</script>"), 4u);
    const std::string styles = dataOf(page, "preview-styles");
    EXPECT_EQ(styles.find('<'), std::string::npos);
    const json data = json::parse(styles);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]["n"], "p.a</script><script>alert(1)</script>");
    EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);
}

TEST(PreviewPage, WritesEachNoteAndEachRuleOnce) {
    // Both styles share one rule; both drop their text-shadow for the same reason.
    const std::string page = pageOf("h1, h2 { text-shadow: 1px 1px red; color: red } h3 { text-shadow: 1px 1px red }");
    const json notes = json::parse(dataOf(page, "preview-notes"));
    std::set<std::string> distinct;
    for (const auto& note : notes) distinct.insert(note.get<std::string>());
    EXPECT_EQ(distinct.size(), notes.size());

    const json styles = json::parse(dataOf(page, "preview-styles"));
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[0]["o"], json::array({0}));
    EXPECT_EQ(styles[1]["o"], json::array({0}));
    EXPECT_TRUE(styles[0].contains("R"));   // the rule comes with its first style
    EXPECT_FALSE(styles[1].contains("R"));  // and the second refers to it
    // The same dropped declaration gives the same notes in both styles.
    EXPECT_EQ(styles[0]["v"][0], styles[2]["v"][0]);
}

TEST(PreviewPage, SaysWhenItShowsOnlySomeStyles) {
    const std::string css = "a { color: red } b { color: red } i { color: red }";
    PreviewLimits limits;
    limits.maxStyles = 2;
    const PreviewReport report = previewOfCss("test.css", Bytes(css.begin(), css.end()), limits);
    EXPECT_EQ(report.styles.size(), 2u);
    EXPECT_EQ(report.end.totalStyles, 3u);
    PreviewPage page("test.css", limits.maxStyles);
    page.source(*report.source, report.end.totalStyles);
    for (const PreviewStyle& style : report.styles) page.write(style);
    page.end(report.end);
    const std::string html = page.page();
    EXPECT_NE(html.find("This page shows the first 2 of the 3 styles (--max-styles 2)"), std::string::npos);
    EXPECT_EQ(json::parse(dataOf(html, "preview-styles")).size(), 2u);
}

}  // namespace
}  // namespace cssfilter::cli
