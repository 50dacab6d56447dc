// Real style sheets through the reader: each parses without a fault, gives
// rules, and keeps only what the model promises (longhands the validator
// accepts, texts without the characters the reader removes).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/property_ids.h"
#include "reader/reader_observer.h"
#include "sheet_text.h"
#include "support/corpus_files.h"

namespace cssfilter {
namespace {

// Properties the validator never accepts, shorthands among them.
constexpr std::array<std::int16_t, 29> kNeverStored = {
    Property::Background,     Property::BackgroundImage, Property::BackgroundPosition, Property::BackgroundRepeat,
    Property::Border,         Property::BorderTop,       Property::BorderRight,        Property::BorderBottom,
    Property::BorderLeft,     Property::BorderColor,     Property::BorderStyle,        Property::BorderWidth,
    Property::Clip,           Property::Content,         Property::CounterIncrement,   Property::CounterReset,
    Property::Cursor,         Property::Font,            Property::FontSizeAdjust,     Property::FontStretch,
    Property::ListStyle,      Property::ListStyleImage,  Property::Margin,             Property::MarkerOffset,
    Property::Outline,        Property::Padding,         Property::Page,               Property::Size,
    Property::TextShadow,
};

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Characters no stored value can hold: the declaration filter drops them.
bool isDroppedFromValues(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || c == ':' || c == ';' || c == '{' || c == '}' || c == '!' || c == '_';
}

// Counts the drops, and holds the reader to its word about each
// declaration: the drops it counts for one are the reports made since the
// one before, and one of which nothing is kept was reported.
class CountingObserver : public ReaderObserver {
public:
    void dropped(const DroppedPiece& piece) override {
        ++count;
        const bool ofADeclaration = piece.reason == DropReason::UnknownProperty ||
                                    piece.reason == DropReason::IncompleteDeclaration ||
                                    piece.reason == DropReason::ValueRejected ||
                                    piece.reason == DropReason::ShorthandWordUnused;
        if (ofADeclaration) ++sinceLastDeclaration;
        EXPECT_LE(piece.offset, textSize);
    }
    void declarationRead(const ReadDeclaration& declaration) override {
        EXPECT_EQ(declaration.dropped, sinceLastDeclaration) << "at " << declaration.offset;
        EXPECT_TRUE(declaration.kept != 0 || declaration.dropped != 0) << "nothing said of the one at "
                                                                       << declaration.offset;
        EXPECT_LE(declaration.offset, textSize);
        sinceLastDeclaration = 0;
    }
    std::size_t count = 0;
    std::size_t textSize = 0;
    // Drops of declarations only: those of at-rules and preludes come in between.
    std::size_t sinceLastDeclaration = 0;
};

class CorpusSheet : public testing::TestWithParam<const char*> {};

TEST_P(CorpusSheet, ParsesIntoLonghandsOnly) {
    CSSFILTER_READ_CORPUS_OR_SKIP(css, GetParam());
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet(css, sheet), ScanOutcome::Complete);
    EXPECT_GT(sheet.rules().size(), 10u);

    std::size_t declarations = 0;
    for (const auto& rule : sheet.rules()) {
        for (const auto& selector : rule->selectors()) {
            EXPECT_TRUE(std::none_of(selector->text().begin(), selector->text().end(), isControl))
                << reader_test::printable(selector->text());
        }
        for (const auto& declaration : rule->declarations()) {
            ++declarations;
            EXPECT_GE(declaration->property, 0);
            EXPECT_LE(declaration->property, 102);
            EXPECT_EQ(std::count(kNeverStored.begin(), kNeverStored.end(), declaration->property), 0)
                << declaration->property;
            EXPECT_TRUE(std::none_of(declaration->value.begin(), declaration->value.end(), isDroppedFromValues))
                << reader_test::printable(declaration->value);
        }
    }
    EXPECT_GT(declarations, 0u);
}

TEST_P(CorpusSheet, ObserverSeesDropsAndChangesNothing) {
    CSSFILTER_READ_CORPUS_OR_SKIP(css, GetParam());
    CountingObserver observer;
    observer.textSize = css.size();
    EXPECT_EQ(reader_test::readCss(css, &observer), reader_test::readCss(css));
    EXPECT_GT(observer.count, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusSheet,
                         testing::Values("normalize.css/normalize.css", "bootstrap/dist/css/bootstrap.css",
                                         "bulma/css/bulma.css"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             const std::string path = info.param;
                             std::string name = path.substr(path.rfind('/') + 1);
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

// Every style sheet of the corpus reads into the same rules with an
// observer as without one: the observer only listens.
TEST(WholeCorpus, EveryFileReadsTheSameWithAndWithoutAnObserver) {
    const std::filesystem::path dir = cssfilter_test::corpusDir();
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "corpus not on this machine: " << dir.string();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".css") files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        const std::string relative = std::filesystem::relative(file, dir).string();
        const std::string css = cssfilter_test::readCorpusFile(relative);
        CountingObserver observer;
        observer.textSize = css.size();
        EXPECT_EQ(reader_test::readCss(css, &observer), reader_test::readCss(css)) << relative;
    }
}

// A few rules of normalize.css as the importer will see them.
TEST(CorpusSheet, NormalizeRules) {
    const std::string css = cssfilter_test::readFixtureFile("corpus/normalize.css");
    ASSERT_FALSE(css.empty());
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet(css, sheet), ScanOutcome::Complete);
    const std::string rendered = reader_test::renderSheet(sheet);
    // line-height takes no bare number and the vendor property is unknown.
    EXPECT_NE(rendered.find("html(1) { }\n"), std::string::npos);
    // margin: 0.67em 0 keeps the top and bottom margins only.
    EXPECT_NE(rendered.find("\nh1(1) { 43=2em; 61=0.67em; 58=0.67em }\n"), std::string::npos);
    EXPECT_NE(rendered.find("\nmain(1) { 38=block }\n"), std::string::npos);
}

}  // namespace
}  // namespace cssfilter
