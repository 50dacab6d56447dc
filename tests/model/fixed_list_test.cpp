// A rule's lists: they take the reader's elements in order, leave the
// source list empty, and destroy their elements last to first, so a rule
// gives back its declarations last to first, then its selectors last to first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/css_factory.h"
#include "model/fixed_list.h"
#include "model/model_arena.h"
#include "model/rule.h"

namespace cssfilter {
namespace {

struct Noted {
    Noted(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    ~Noted() { log_.push_back(name_); }
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(FixedList, TakesElementsInOrderAndDestroysThemLastToFirst) {
    for (const std::size_t count : {0U, 1U, 2U, 9U, 100U}) {
        SCOPED_TRACE(count);
        std::vector<std::string> destroyed;
        std::vector<std::string> expected;
        {
            std::vector<std::unique_ptr<Noted>> source;
            for (std::size_t i = 0; i < count; ++i) {
                source.push_back(std::make_unique<Noted>(std::to_string(i), destroyed));
                expected.insert(expected.begin(), std::to_string(i));
            }
            const FixedList<Noted> list(std::move(source));
            EXPECT_TRUE(source.empty());
            ASSERT_EQ(list.items().size(), count);
            for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(list.items()[i]->name_, std::to_string(i));
            EXPECT_TRUE(destroyed.empty());
        }
        EXPECT_EQ(destroyed, expected);
    }
}

// The rule's own lists, through a conversion's factory: the same texts in
// the same order, and every object and list buffer given back with the rule.
TEST(FixedList, ARuleKeepsItsListsAndGivesEverythingBack) {
    const CssFactory factory;
    {
        SelectorList selectors;
        DeclarationList declarations;
        for (const char* text : {"h1", ".a", "#b", "*"}) selectors.push_back(factory.createSelectorOfText(text));
        for (const char* value : {"red", "1pt", "block"}) {
            declarations.push_back(factory.createDeclaration(32, std::string_view(value)));
        }
        const auto rule = factory.createRule(std::move(selectors), std::move(declarations));
        ASSERT_EQ(rule->selectors().size(), 4U);
        EXPECT_EQ(rule->selectors()[2]->text(), "#b");
        EXPECT_EQ(rule->selectors().back()->kind(), 2);
        ASSERT_EQ(rule->declarations().size(), 3U);
        EXPECT_EQ(rule->declarations()[1]->value, "1pt");
        const auto empty = factory.createRule(SelectorList{}, DeclarationList{});
        EXPECT_TRUE(empty->selectors().empty());
        EXPECT_TRUE(empty->declarations().empty());
    }
    EXPECT_EQ(factory.arena()->liveObjects(), 0u);
}

}  // namespace
}  // namespace cssfilter
