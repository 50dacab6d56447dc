// The style sheet model: selector texts and kinds, declaration classes and
// quote removal, and the merging of rules that share a selector text.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/css_factory.h"
#include "model/stylesheet.h"
#include "base/property_ids.h"

namespace {

using namespace cssfilter;

// Asks for the current factory at each call. No test in this file makes a factory of its own, so
// the objects come from the ordinary one.
const CssFactory& factory() { return CssFactory::current(); }

// Builds a rule from plain texts. Each selector is made as a simple selector, whatever its text,
// and the two lists are handed over to the rule. The strings are parameters and gone once the call
// is over, while the rule lives on, so this relies on the factory keeping the texts it is given as
// views.
std::unique_ptr<Rule> makeRule(std::vector<std::string> selectors,
                               std::vector<std::pair<std::int16_t, std::string>> declarations) {
    auto selectorList = factory().createSelectorList();
    for (auto& text : selectors) selectorList->push_back(factory().createSimpleSelector(std::string_view(text)));
    auto declarationList = factory().createDeclarationList();
    for (auto& [property, value] : declarations) {
        declarationList->push_back(factory().createDeclaration(property, std::string_view(value)));
    }
    return factory().createRule(std::move(selectorList), std::move(declarationList));
}

TEST(Selectors, TextAndKindOfEachClass) {
    EXPECT_EQ(factory().createSimpleSelector("h1")->text(), "h1");
    EXPECT_EQ(factory().createSimpleSelector("h1")->kind(), 1);
    // The cast picks the overload taking a C string; a null one gives a selector with an empty
    // text, not a null selector.
    EXPECT_EQ(factory().createSimpleSelector(static_cast<const char*>(nullptr))->text(), "");
    EXPECT_EQ(factory().createWildcardSelector()->text(), "*");
    EXPECT_EQ(factory().createWildcardSelector()->kind(), 2);
    // An empty part before the dot adds nothing, not even a "*". A part that is not empty is put
    // in front as it stands, so "a#x" and "y" give "a#x.y".
    auto dot = factory().createDotSelector("", "note");
    EXPECT_EQ(dot->text(), ".note");
    EXPECT_EQ(dot->kind(), 3);
    EXPECT_EQ(factory().createDotSelector("a#x", "y")->text(), "a#x.y");
    auto hash = factory().createHashSelector("", "top");
    EXPECT_EQ(hash->text(), "#top");
    EXPECT_EQ(hash->kind(), 4);
}

// A selector text takes the kind of its first "." (wherever a "#" is), else
// of its first "#"; the text is kept whole.
TEST(Selectors, KindOfATextFromItsFirstDotOrHash) {
    struct Case {
        std::string_view text;
        int kind;
    };
    // Only a lone "*" is the wildcard: "**" is of kind 1 and "*.x" of kind 3. "#a.b" shows the dot
    // winning although the "#" comes first, and "p .x" that a text of several parts is neither
    // split nor shortened. A single "." or "#" is enough for kinds 3 and 4.
    const Case cases[] = {
        {"*", 2},        {"p", 1},          {"", 1},       {"**", 1},   {".note", 3},   {"p.note", 3},
        {"#top", 4},     {"a#top", 4},      {"#a.b", 3},   {"a.b#c", 3}, {"#a#b", 4},   {"p .x", 3},
        {"a > #b", 4},   {"#a > .b.c", 3},  {".", 3},      {"#", 4},     {"*.x", 3},    {"* #y", 4},
    };
    for (const Case& c : cases) {
        const auto selector = factory().createSelectorOfText(c.text);
        EXPECT_EQ(selector->kind(), c.kind) << c.text;
        EXPECT_EQ(selector->text(), c.text);
    }
}

TEST(Selectors, MatchingIsByExactText) {
    auto p = factory().createSimpleSelector("p");
    // A dot selector with an empty second part has the text "p.". It matches the simple selector
    // of that text below, so matching goes by the text and not by the class of the selector.
    auto pDot = factory().createDotSelector("p", "");
    EXPECT_TRUE(p->matches(factory().createSimpleSelector("p").get()));
    EXPECT_FALSE(p->matches(factory().createSimpleSelector("P").get()));
    EXPECT_FALSE(p->matches(nullptr));
    EXPECT_TRUE(pDot->matches(factory().createSimpleSelector("p.").get()));
}

TEST(Declarations, ClassByPropertyAndQuotesRemoved) {
    struct Case {
        std::int16_t property;
        std::string value;
        std::string stored;
        const char* type;
    };
    // One quote is taken off each end, and the two need not be alike: 'red" gives red. A value
    // with a quote at one end only, as 'a, stays whole, but a single quote mark alone gives an
    // empty value. Spaces outside the quotes keep them in place, as nothing is trimmed first.
    const Case cases[] = {
        {Property::Color, "'red\"", "red", "color"},
        {Property::BackgroundColor, "blue", "blue", "color"},
        {Property::FontFamily, "\"Times New Roman\"", "Times New Roman", "plain"},
        {Property::Display, "block", "block", "display"},
        {Property::FontFamily, "'", "", "plain"},
        {Property::FontFamily, "'a", "'a", "plain"},
        {Property::FontFamily, "  'a' ", "  'a' ", "plain"},
    };
    for (const auto& c : cases) {
        auto d = factory().createDeclaration(c.property, std::string_view(c.value));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->value, c.stored) << c.value;
        EXPECT_EQ(d->property, c.property);
        // The casts show which class the factory chose for the property. "plain" stands for
        // neither of the two, so both must fail there.
        const bool isColor = dynamic_cast<ColorDecl*>(d.get()) != nullptr;
        const bool isDisplay = dynamic_cast<DisplayDecl*>(d.get()) != nullptr;
        EXPECT_EQ(isColor, std::string(c.type) == "color") << c.value;
        EXPECT_EQ(isDisplay, std::string(c.type) == "display") << c.value;
    }
    // Unlike a selector, a declaration of a null text is not made at all: the caller gets a null
    // pointer and has to check for it.
    EXPECT_EQ(factory().createDeclaration(Property::Color, static_cast<const char*>(nullptr)), nullptr);
}

TEST(Declarations, EqualsAndValueIs) {
    // The two comparisons differ: valueIs() ignores case but wants the whole value, so "re" is not
    // enough, while equals() wants the same property and the same value, case included.
    auto red = factory().createDeclaration(Property::Color, "Red");
    EXPECT_TRUE(red->valueIs("rED"));
    EXPECT_FALSE(red->valueIs("re"));
    EXPECT_TRUE(red->equals(factory().createDeclaration(Property::Color, "Red").get()));
    EXPECT_FALSE(red->equals(factory().createDeclaration(Property::Color, "red").get()));
    EXPECT_FALSE(red->equals(factory().createDeclaration(Property::BackgroundColor, "Red").get()));
    EXPECT_FALSE(red->equals(nullptr));
}

TEST(Stylesheet, LaterValuesWinAndAllRulesStay) {
    Stylesheet sheet;
    sheet.addRule(makeRule({"p"}, {{Property::Color, "red"}}));
    sheet.addRule(makeRule({"p"}, {{Property::Color, "blue"}, {Property::MarginLeft, "10px"}}));
    // A null rule is dropped without a trace, which is why the sheet still has two rules.
    sheet.addRule(nullptr);
    EXPECT_EQ(sheet.rules().size(), 2u);

    // The merged set has one value per property: blue replaces red, and the margin is added. Width
    // was set by no rule and reads as an empty text.
    const DeclarationSet set = sheet.declarationsFor("p");
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.valueOf(Property::Color), "blue");
    EXPECT_EQ(set.valueOf(Property::MarginLeft), "10px");
    EXPECT_EQ(set.valueOf(Property::Width), "");

    // Collecting does not merge: every declaration of the matching rules is given, in the order of
    // the rules and then of their declarations, so the overridden red is still there.
    auto collected = sheet.collectDeclarations("p");
    ASSERT_EQ(collected.size(), 3u);
    EXPECT_EQ(collected[0]->value, "red");
    EXPECT_EQ(collected[1]->value, "blue");
    EXPECT_EQ(collected[2]->value, "10px");
}

TEST(Stylesheet, SelectorListsFeedEachTextAndMatchingIsCaseSensitive) {
    Stylesheet sheet;
    sheet.addRule(makeRule({"h1", "h2"}, {{Property::Color, "red"}}));
    // The same text twice in one rule. "h2" then gets its color from the first rule and its width
    // from this one, two declarations in all, not three.
    sheet.addRule(makeRule({"h2", "h2"}, {{Property::Width, "1pt"}}));
    EXPECT_EQ(sheet.declarationsFor("h1").valueOf(Property::Color), "red");
    EXPECT_EQ(sheet.declarationsFor("h2").size(), 2u);
    EXPECT_EQ(sheet.collectDeclarations("h2").size(), 2u) << "a rule listing a text twice counts once";
    EXPECT_TRUE(sheet.declarationsFor("H1").empty());
    // "h" is the beginning of both texts but equal to neither, so nothing is collected.
    EXPECT_TRUE(sheet.collectDeclarations("h").empty());
}

TEST(Stylesheet, EmptyRulesStayAndContributeNothing) {
    Stylesheet sheet;
    sheet.addRule(makeRule({"p"}, {}));
    // A null selector list is allowed and gives a rule without selectors. No text can match it,
    // yet it takes its place among the sheet's rules.
    sheet.addRule(factory().createRule(nullptr, factory().createDeclarationList()));
    EXPECT_EQ(sheet.rules().size(), 2u);
    EXPECT_TRUE(sheet.rules()[1]->selectors().empty());
    EXPECT_TRUE(sheet.declarationsFor("p").empty());
}

// A set filled in place holds what a new set of the same text holds, asked
// for before or after; one set reused from text to text keeps nothing of the
// text before.
TEST(Stylesheet, MergingIntoAReusedSetMatchesANewSet) {
    using Entries = std::map<std::int16_t, std::string>;
    // A new sheet for each round, so that no earlier question has been put to it. "p" takes part
    // in three rules: its color goes from red to blue, its width from 1pt to 3pt, and the margin
    // comes from the rule it shares with h1 and h2. "h4" gets one property from a shared rule and
    // one from its own.
    const auto makeSheet = [] {
        auto sheet = std::make_unique<Stylesheet>();
        sheet->addRule(makeRule({"p"}, {{Property::Color, "red"}, {Property::Width, "1pt"}}));
        sheet->addRule(makeRule({"h1", "h2", "p"}, {{Property::Color, "blue"}, {Property::MarginLeft, "2pt"}}));
        sheet->addRule(makeRule({"p"}, {{Property::Width, "3pt"}}));
        sheet->addRule(makeRule({"h3", "h4"}, {{Property::Display, "block"}}));
        sheet->addRule(makeRule({"h4"}, {{Property::Color, "green"}}));
        sheet->addRule(makeRule({"empty"}, {}));
        return sheet;
    };
    // Copies the texts into a map to compare without regard to order. The map would silently drop
    // a second value for a property, so the sizes are compared to notice one.
    const auto entriesOf = [](const DeclarationSet& set) {
        Entries entries;
        for (const auto& [property, value] : set.entries()) entries.emplace(property, std::string(value));
        EXPECT_EQ(entries.size(), set.size()) << "one value per property";
        return entries;
    };
    // The order matters, as one set is reused all the way down: h3 has only a display, right after
    // h2 with a color and a margin, and the last three must come out empty right after h4. "empty"
    // has a rule without declarations, "nobody" has no rule, and "P" differs from "p" only in
    // case.
    const std::pair<const char*, Entries> cases[] = {
        {"p", {{Property::Color, "blue"}, {Property::Width, "3pt"}, {Property::MarginLeft, "2pt"}}},
        {"h1", {{Property::Color, "blue"}, {Property::MarginLeft, "2pt"}}},
        {"h2", {{Property::Color, "blue"}, {Property::MarginLeft, "2pt"}}},
        {"h3", {{Property::Display, "block"}}},
        {"h4", {{Property::Display, "block"}, {Property::Color, "green"}}},
        {"empty", {}},
        {"nobody", {}},
        {"P", {}},
    };
    // In the first round the merge is the first to ask the sheet about a text, in the second the
    // new set is. Either way the new set is asked for once more after the merge, and must not have
    // changed.
    for (const bool newSetFirst : {false, true}) {
        const auto sheet = makeSheet();
        DeclarationSet reused("");
        for (const auto& [text, expected] : cases) {
            SCOPED_TRACE(std::string(text) + (newSetFirst ? ", new set first" : ", merged first"));
            if (newSetFirst) {
                EXPECT_EQ(entriesOf(sheet->declarationsFor(text)), expected);
            }
            sheet->mergeDeclarationsInto(text, reused);
            // Merging also gives the set the name of the text it was filled for.
            EXPECT_EQ(reused.name(), text);
            EXPECT_EQ(entriesOf(reused), expected);
            for (const auto& [property, value] : expected) EXPECT_EQ(reused.valueOf(property), value);
            // Asks by id as well as through the entries: a display left over from h4 would show at
            // "empty", even if the list of entries had been cleared.
            EXPECT_EQ(reused.contains(Property::Display), expected.count(Property::Display) == 1);
            EXPECT_EQ(entriesOf(sheet->declarationsFor(text)), expected);
        }
    }
}

TEST(DeclarationSet, OrderedByPropertyOneValueEach) {
    DeclarationSet set("x");
    // The larger id is set first, yet 2 comes first in entries(): they are sorted by property, not
    // kept in the order of setting. Setting 50 again changes its value to "c" and adds no third
    // entry.
    set.set(50, "a");
    set.set(2, "b");
    set.set(50, "c");
    ASSERT_EQ(set.entries().size(), 2u);
    EXPECT_EQ(set.entries()[0].first, 2);
    EXPECT_EQ(set.entries()[1].second, "c");
    EXPECT_TRUE(set.contains(2));
    EXPECT_FALSE(set.contains(3));
}

}  // namespace
