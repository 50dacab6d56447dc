// The model's objects come from the arena of the conversion's factory: every
// one made is counted until it is destroyed, objects are distinct and keep
// their contents however many chunks they fill, a whole style sheet gives
// all of them back, factories nest, and outside any factory the ordinary
// allocator serves. Conversions on several threads have arenas of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/css_factory.h"
#include "model/model_arena.h"
#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"
#include "support/concurrent_runs.h"

namespace cssfilter {
namespace {

std::size_t made(const CssFactory& factory) { return factory.arena()->liveObjects(); }

TEST(ModelArena, SelectorsDeclarationsAndRulesAreCountedUntilDestroyed) {
    const CssFactory factory;
    EXPECT_EQ(&CssFactory::current(), &factory);
    {
        auto selector = factory.createDotSelector("p", "note");
        auto declaration = factory.createDeclaration(32, std::string_view("red"));
        auto rule = factory.createRule(SelectorList{}, DeclarationList{});
        EXPECT_EQ(made(factory), 3u);
        EXPECT_EQ(selector->text(), "p.note");
        EXPECT_EQ(declaration->value, "red");
    }
    EXPECT_EQ(made(factory), 0u);
}

// Far more objects than one chunk holds, freed in another order than made;
// each keeps its own text.
TEST(ModelArena, ManyObjectsStayDistinct) {
    const CssFactory factory;
    std::vector<std::unique_ptr<Selector>> selectors;
    for (int i = 0; i < 10000; ++i) selectors.push_back(factory.createSimpleSelector(".c" + std::to_string(i)));
    EXPECT_EQ(made(factory), 10000u);
    for (std::size_t i = 0; i < selectors.size(); i += 2) selectors[i].reset();
    for (int i = 0; i < 5000; ++i) selectors.push_back(factory.createSimpleSelector("#n" + std::to_string(i)));
    for (std::size_t i = 1; i < 10000; i += 2) EXPECT_EQ(selectors[i]->text(), ".c" + std::to_string(i));
    for (std::size_t i = 0; i < 5000; ++i) EXPECT_EQ(selectors[10000 + i]->text(), "#n" + std::to_string(i));
    selectors.clear();
    EXPECT_EQ(made(factory), 0u);
}

// Empty texts are kept as views with a place (never a null pointer), so
// that code copying a model text's bytes may do so for an empty one too;
// with an arena and without.
TEST(ModelArena, EmptyTextsHaveAPlace) {
    const auto check = [] {
        const CssFactory& factory = CssFactory::current();
        EXPECT_NE(model_memory::keepText(std::string_view()).data(), nullptr);
        const auto selector = factory.createSimpleSelector(std::string_view());
        EXPECT_NE(selector->text().data(), nullptr);
        EXPECT_TRUE(selector->text().empty());
        for (const char* value : {"", "'", "\"\"", "''"}) {
            const auto declaration = factory.createDeclaration(42, std::string_view(value));
            EXPECT_NE(declaration->value.data(), nullptr) << value;
            EXPECT_TRUE(declaration->value.empty()) << value;
        }
    };
    check();
    const CssFactory factory;
    check();
    ModelArena arena;
    EXPECT_NE(arena.keepText(std::string_view()).data(), nullptr);
}

TEST(ModelArena, AStyleSheetGivesEverythingBack) {
    const CssFactory factory;
    {
        Stylesheet sheet;
        ASSERT_EQ(parseStyleSheet("p, h1 { color: red; margin: 1pt } .x { } a.b#c { font: bold 12pt Arial }", sheet),
                  ScanOutcome::Complete);
        EXPECT_GT(made(factory), 10u);
    }
    EXPECT_EQ(made(factory), 0u);
}

// An inner factory is current until it goes; then the outer one is again,
// and outside both the ordinary allocator's, which has no arena.
TEST(ModelArena, FactoriesNest) {
    const CssFactory& ordinary = CssFactory::current();
    EXPECT_EQ(ordinary.arena(), nullptr);
    {
        const CssFactory outer;
        {
            const CssFactory inner;
            EXPECT_EQ(&CssFactory::current(), &inner);
            EXPECT_EQ(ModelArena::current(), inner.arena());
            const auto selector = CssFactory::current().createSimpleSelector("p");
            EXPECT_EQ(made(inner), 1u);
            EXPECT_EQ(made(outer), 0u);
        }
        EXPECT_EQ(&CssFactory::current(), &outer);
        EXPECT_EQ(ModelArena::current(), outer.arena());
    }
    EXPECT_EQ(&CssFactory::current(), &ordinary);
    EXPECT_EQ(ModelArena::current(), nullptr);
    // Outside any factory objects still work, on the ordinary allocator.
    const auto selector = ordinary.createSelectorOfText("a.b");
    EXPECT_EQ(selector->text(), "a.b");
}

// Each thread reads its own style sheets under a factory of its own, at
// the same time as the others, and gets what one thread alone gets.
TEST(ModelArena, ThreadsReadUnderFactoriesOfTheirOwn) {
    const std::string css = "p, h1 { color: red; margin: 1pt 2pt } .x { font: bold 12pt Arial } h1 { color: blue }";
    const auto readOnce = [&css] {
        const CssFactory factory;
        Stylesheet sheet;
        if (parseStyleSheet(css, sheet) != ScanOutcome::Complete) return std::string("failed");
        std::string seen;
        for (const char* text : {"p", "h1", ".x"}) {
            const DeclarationSet set = sheet.declarationsFor(text);
            for (const auto& [property, value] : set.entries()) {
                seen += std::string(text) + ":" + std::to_string(property) + "=" + std::string(value) + ";";
            }
        }
        return seen;
    };
    ASSERT_NE(readOnce(), "failed");
    EXPECT_EQ(test_support::differencesOnThreads(8, 200, readOnce), std::vector<int>(8, 0));
}

}  // namespace
}  // namespace cssfilter
