// Real style sheets import without a fault: every one gives code 0 and a
// well-formed block (header totals, record sizes that add up, names that
// end with their zero unit, attribute records that fill their records), with
// one record per distinct selector text, in the order first met.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unordered_set>

#include "hostdata/style_record.h"
#include "import/wide_text.h"
#include "import_runner.h"
#include "reader/parse_style_sheet.h"
#include "support/corpus_files.h"

namespace cssfilter::test_support {
namespace {

// The names the records must have: every selector text once, in order,
// as UTF-16 from the ANSI code page.
std::vector<std::u16string> expectedNames(const std::string& css) {
    Stylesheet sheet;
    parseStyleSheet(css, sheet);
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> seen;
    for (const auto& rule : sheet.rules()) {
        for (const auto& selector : rule->selectors()) {
            const WideUnits wide = toWide(selector->text());
            std::u16string name(wide.begin(), wide.end());
            if (!name.empty()) name.pop_back();  // the zero unit
            if (2 * wide.size() > 0xFFFF || !seen.insert(name).second) continue;
            names.push_back(name);
        }
    }
    return names;
}

void checkImport(const std::string& label, const std::string& css) {
    const ImportResult result = importCss(css);
    Stylesheet sheet;
    parseStyleSheet(css, sheet);
    if (sheet.rules().empty()) {
        // Only at-rules and comments, as in a sheet of imports.
        EXPECT_EQ(result.code, 9) << label;
        return;
    }
    ASSERT_EQ(result.code, 0) << label;
    for (const auto& problem : result.decoded.problems) ADD_FAILURE() << label << ": " << problem;
    EXPECT_EQ(result.blockSize, result.decoded.totalBytes) << label;
    EXPECT_EQ(result.decoded.recordCount, result.decoded.records.size()) << label;

    std::vector<std::u16string> names;
    for (const auto& record : result.decoded.records) {
        names.push_back(record.name);
        const std::uint16_t kind = record.kind();
        EXPECT_LE(kind, 2) << label;
        EXPECT_EQ(record.u32(StyleRecord::kParaBackColor), 0x50000000u) << label;
        for (const auto& attribute : record.attributes) {
            EXPECT_GE(attribute.type, 1u) << label;
            EXPECT_LE(attribute.type, 25u) << label;
        }
    }
    EXPECT_EQ(names, expectedNames(css)) << label;
}

TEST(CorpusImport, NormalizeFixture) {
    const std::string css = cssfilter_test::readFixtureFile("corpus/normalize.css");
    ASSERT_FALSE(css.empty());
    checkImport("normalize.css", css);
}

TEST(CorpusImport, EveryCorpusSheet) {
    const std::filesystem::path dir = cssfilter_test::corpusDir();
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "corpus not on this machine: " << dir;
    std::size_t sheets = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".css") continue;
        const std::string relative = std::filesystem::relative(entry.path(), dir).string();
        const std::string css = cssfilter_test::readCorpusFile(relative);
        if (css.empty()) continue;
        checkImport(relative, css);
        ++sheets;
    }
    EXPECT_GT(sheets, 0u);
}

TEST(CorpusImport, BootstrapGivesParagraphStylesAndFramedStyles) {
    CSSFILTER_READ_CORPUS_OR_SKIP(css, "bootstrap/dist/css/bootstrap.css");
    const ImportResult result = importCss(css);
    ASSERT_EQ(result.code, 0);
    std::size_t paragraph = 0, framed = 0;
    for (const auto& record : result.decoded.records) {
        paragraph += record.kind() == 1;
        for (const auto& attribute : record.attributes) framed += attribute.frame.has_value();
    }
    EXPECT_GT(paragraph, 100u);
    EXPECT_GT(framed, 0u);
}

}  // namespace
}  // namespace cssfilter::test_support
