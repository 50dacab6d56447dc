// Values built in the arena's passing memory: what they read, and that they
// are unbuilt again once it is given back, rebuilt from the same text.
#include "lower/syntax/parse_arena.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lower/syntax/css_parser.h"

namespace cssfilter::lower {
namespace {

// The values' texts, with the children of functions and blocks in brackets.
std::string shapeOf(const ComponentValues& values) {
    std::string shape;
    for (const ComponentValue& value : values) {
        if (!shape.empty()) shape += '|';
        shape += value.source;
        if (value.kind != ComponentValue::Kind::Token) shape += "[" + shapeOf(value.children) + "]";
    }
    return shape;
}

const Declaration& onlyDeclarationOf(const ParsedRules& parsed) {
    EXPECT_EQ(parsed.rules.size(), 1U);
    EXPECT_EQ(parsed.rules[0].declarations.size(), 1U);
    return parsed.rules[0].declarations[0];
}

constexpr std::string_view kSheet = "a { margin: calc(1rem + 2px) 0 (3) }";
constexpr std::string_view kValueShape = "calc(1rem + 2px)[1rem| |+| |2px]| |0| |(3)[3]";

TEST(PassingBuilds, AValueBuiltInPassingMemoryReadsAsOneBuiltToBeKept) {
    const ParsedRules kept = parseStyleSheet(kSheet);
    const ParsedRules passing = parseStyleSheet(kSheet);
    const Declaration& declaration = onlyDeclarationOf(passing);
    declaration.lazyValue.buildInPassingMemory();
    EXPECT_EQ(shapeOf(declaration.value()), kValueShape);
    EXPECT_EQ(shapeOf(declaration.value()), shapeOf(onlyDeclarationOf(kept).value()));
}

TEST(PassingBuilds, GivingTheMemoryBackLeavesTheValueToBeBuiltAgainInKeptMemory) {
    const ParsedRules parsed = parseStyleSheet(kSheet);
    const Declaration& declaration = onlyDeclarationOf(parsed);
    declaration.lazyValue.buildInPassingMemory();
    const ComponentValues* passingBuild = &declaration.value();
    parsed.memory->forgetPassingBuilds();
    // Built again: the same values, no longer in the memory given back (the
    // next rule's values are built there).
    EXPECT_EQ(shapeOf(declaration.value()), kValueShape);
    EXPECT_NE(&declaration.value(), passingBuild);
    // Not passing any more: a second giving back leaves it built.
    const ComponentValues* keptBuild = &declaration.value();
    parsed.memory->forgetPassingBuilds();
    EXPECT_EQ(&declaration.value(), keptBuild);
}

TEST(PassingBuilds, AValueBuiltAlreadyStaysWhereItWasBuilt) {
    const ParsedRules parsed = parseStyleSheet(kSheet);
    const Declaration& declaration = onlyDeclarationOf(parsed);
    const ComponentValues* keptBuild = &declaration.value();
    declaration.lazyValue.buildInPassingMemory();
    parsed.memory->forgetPassingBuilds();
    EXPECT_EQ(&declaration.value(), keptBuild);
    EXPECT_EQ(shapeOf(*keptBuild), kValueShape);
}

TEST(PassingBuilds, ACopyOfAPassingBuildBuildsItsOwnValues) {
    const ParsedRules parsed = parseStyleSheet(kSheet);
    const Declaration& declaration = onlyDeclarationOf(parsed);
    declaration.lazyValue.buildInPassingMemory();
    (void)declaration.value();
    const LazyComponentValues copied = declaration.lazyValue;
    LazyComponentValues moved = LazyComponentValues(declaration.lazyValue);
    parsed.memory->forgetPassingBuilds();
    EXPECT_EQ(shapeOf(copied.get()), kValueShape);
    EXPECT_EQ(shapeOf(moved.get()), kValueShape);
    EXPECT_EQ(shapeOf(declaration.value()), kValueShape);
}

// Many rules' values, each rule's given back after it: each reads as it
// would have read kept, and the memory is used again from its start.
TEST(PassingBuilds, EachRuleOfASheetReadsItsValuesInTheMemoryOfTheOneBefore) {
    std::string sheet;
    for (int i = 0; i < 2000; ++i)
        sheet += ".r" + std::to_string(i) + " { width: calc(" + std::to_string(i) + "px + 1em); color: red }\n";
    const ParsedRules kept = parseStyleSheet(sheet);
    const ParsedRules passing = parseStyleSheet(sheet);
    ASSERT_EQ(passing.rules.size(), 2000U);
    const ComponentValue* firstRulesFirstValue = nullptr;
    for (std::size_t i = 0; i < passing.rules.size(); ++i) {
        for (std::size_t d = 0; d < passing.rules[i].declarations.size(); ++d) {
            const Declaration& declaration = passing.rules[i].declarations[d];
            declaration.lazyValue.buildInPassingMemory();
            EXPECT_EQ(shapeOf(declaration.value()), shapeOf(kept.rules[i].declarations[d].value()));
        }
        const ComponentValue* firstValue = passing.rules[i].declarations[0].value().data();
        if (i == 0) firstRulesFirstValue = firstValue;
        EXPECT_EQ(firstValue, firstRulesFirstValue) << "rule " << i;
        passing.memory->forgetPassingBuilds();
    }
}

// Between rules the values stay until they fill the first buffer: then all
// of them are forgotten at once.
TEST(PassingBuilds, BetweenRulesTheMemoryIsGivenBackOnceItsFirstBufferIsFull) {
    std::string sheet;
    for (int i = 0; i < 4000; ++i) sheet += ".r" + std::to_string(i) + " { margin: 1px 2px 3px " + std::to_string(i) + "px }\n";
    const ParsedRules parsed = parseStyleSheet(sheet);
    const Declaration& first = parsed.rules[0].declarations[0];
    first.lazyValue.buildInPassingMemory();
    const ComponentValues* firstBuild = &first.value();
    parsed.memory->forgetPassingBuildsOnceGrown();
    EXPECT_EQ(&first.value(), firstBuild) << "forgotten before the first buffer was full";
    std::size_t rule = 1;
    for (; rule < parsed.rules.size() && &first.value() == firstBuild; ++rule) {
        const Declaration& declaration = parsed.rules[rule].declarations[0];
        declaration.lazyValue.buildInPassingMemory();
        EXPECT_EQ(declaration.value().size(), 7U);
        parsed.memory->forgetPassingBuildsOnceGrown();
    }
    EXPECT_LT(rule, parsed.rules.size()) << "never given back";
    EXPECT_GT(rule, 10U) << "given back before the first buffer was full";
    EXPECT_EQ(shapeOf(first.value()), "1px| |2px| |3px| |0px");
}

}  // namespace
}  // namespace cssfilter::lower
