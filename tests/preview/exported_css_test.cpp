// Export's CSS read back rule by rule, and anything off its one layout kept
// unread rather than guessed at.
#include <gtest/gtest.h>

#include "cli/preview/exported_css.h"

namespace cssfilter::cli {
namespace {

TEST(ExportedCss, SplitsExportsLayout) {
    const ExportedCss css = readExportedCss(
        "Heading_1 {\r\n\ttext-align: center;\r\n\tfont-family: 'Times New Roman';\r\n}\r\n"
        "Strong {\r\n\tfont-weight: bold;\r\n}\r\n");
    ASSERT_EQ(css.rules.size(), 2u);
    EXPECT_EQ(css.rules[0].selector, "Heading_1");
    ASSERT_EQ(css.rules[0].declarations.size(), 2u);
    EXPECT_EQ(declarationText(css.rules[0].declarations[0]), "text-align: center");
    EXPECT_EQ(css.rules[0].declarations[1].property, "font-family");
    EXPECT_EQ(css.rules[0].declarations[1].value, "'Times New Roman'");
    EXPECT_EQ(css.rules[1].selector, "Strong");
    EXPECT_TRUE(css.unread.empty());
}

TEST(ExportedCss, KeepsWhatIsOffTheLayoutUnread) {
    const std::string good = "a {\r\n\tcolor: #FF0000;\r\n}\r\n";
    const char* const broken[] = {
        "b {\n\tcolor: red;\n}\n",            // bare line feeds
        "b {\r\n\tcolor red;\r\n}\r\n",       // no ": "
        "b {\r\n\tcolor: red\r\n}\r\n",       // no ";"
        "b {\r\n\tcolor: red;\r\n",           // not closed
        "b\r\n\tcolor: red;\r\n}\r\n",        // no " {"
    };
    for (const char* tail : broken) {
        const ExportedCss css = readExportedCss(good + tail);
        EXPECT_EQ(css.rules.size(), 1u) << tail;
        EXPECT_EQ(css.unread, tail);
    }
    EXPECT_TRUE(readExportedCss("").rules.empty());
}

}  // namespace
}  // namespace cssfilter::cli
