// The model's objects come from the object pool: every one made is counted
// until it is destroyed, objects are distinct and keep their contents however
// many chunks they fill, and a whole style sheet gives all of them back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/css_factory.h"
#include "model/object_pool.h"
#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"

namespace cssfilter {
namespace {

class ObjectPool : public testing::Test {
protected:
    void SetUp() override {
        if (!object_pool::pooling()) GTEST_SKIP() << "objects are not pooled under AddressSanitizer";
        liveBefore_ = object_pool::liveObjects();
    }
    std::size_t made() const { return object_pool::liveObjects() - liveBefore_; }

private:
    std::size_t liveBefore_ = 0;
};

TEST_F(ObjectPool, SelectorsDeclarationsAndRulesAreCountedUntilDestroyed) {
    const CssFactory& factory = CssFactory::instance();
    {
        auto selector = factory.createDotSelector("p", "note");
        auto declaration = factory.createDeclaration(32, std::string_view("red"));
        auto rule = factory.createRule(SelectorList{}, DeclarationList{});
        EXPECT_EQ(made(), 3u);
    }
    EXPECT_EQ(made(), 0u);
}

// Far more objects than one chunk holds, freed in another order than made;
// each keeps its own text.
TEST_F(ObjectPool, ManyObjectsStayDistinct) {
    const CssFactory& factory = CssFactory::instance();
    std::vector<std::unique_ptr<Selector>> selectors;
    for (int i = 0; i < 10000; ++i) selectors.push_back(factory.createSimpleSelector(".c" + std::to_string(i)));
    EXPECT_EQ(made(), 10000u);
    for (std::size_t i = 0; i < selectors.size(); i += 2) selectors[i].reset();
    for (int i = 0; i < 5000; ++i) selectors.push_back(factory.createSimpleSelector("#n" + std::to_string(i)));
    for (std::size_t i = 1; i < 10000; i += 2) EXPECT_EQ(selectors[i]->text(), ".c" + std::to_string(i));
    for (std::size_t i = 0; i < 5000; ++i) EXPECT_EQ(selectors[10000 + i]->text(), "#n" + std::to_string(i));
    selectors.clear();
    EXPECT_EQ(made(), 0u);
}

// Empty texts are kept as views with a place (never a null pointer), so
// that code copying a model text's bytes may do so for an empty one too.
TEST(ObjectPoolTexts, EmptyTextsHaveAPlace) {
    const CssFactory& factory = CssFactory::instance();
    EXPECT_NE(object_pool::keepText(std::string_view()).data(), nullptr);
    const auto selector = factory.createSimpleSelector(std::string_view());
    EXPECT_NE(selector->text().data(), nullptr);
    EXPECT_TRUE(selector->text().empty());
    for (const char* value : {"", "'", "\"\"", "''"}) {
        const auto declaration = factory.createDeclaration(42, std::string_view(value));
        EXPECT_NE(declaration->value.data(), nullptr) << value;
        EXPECT_TRUE(declaration->value.empty()) << value;
    }
}

TEST_F(ObjectPool, AStyleSheetGivesEverythingBack) {
    {
        Stylesheet sheet;
        ASSERT_EQ(parseStyleSheet("p, h1 { color: red; margin: 1pt } .x { } a.b#c { font: bold 12pt Arial }", sheet), ScanOutcome::Complete);
        EXPECT_GT(made(), 10u);
    }
    EXPECT_EQ(made(), 0u);
}

}  // namespace
}  // namespace cssfilter
