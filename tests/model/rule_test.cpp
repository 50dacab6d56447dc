// A rule's lists: they take the reader's elements in order and leave the
// reader's lists empty, and the rule gives every object back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/css_factory.h"
#include "model/model_arena.h"
#include "model/rule.h"

namespace cssfilter {
namespace {

// The rule's own lists, through a conversion's factory: the same texts in
// the same order, and every object and list buffer given back with the rule.
TEST(Rule, KeepsItsListsAndGivesEverythingBack) {
    const CssFactory factory;
    {
        SelectorList selectors;
        DeclarationList declarations;
        for (const char* text : {"h1", ".a", "#b", "*"}) selectors.push_back(factory.createSelectorOfText(text));
        for (const char* value : {"red", "1pt", "block"}) {
            declarations.push_back(factory.createDeclaration(32, std::string_view(value)));
        }
        const auto rule = factory.createRule(std::move(selectors), std::move(declarations));
        EXPECT_TRUE(selectors.empty());
        EXPECT_TRUE(declarations.empty());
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
