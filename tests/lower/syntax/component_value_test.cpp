// A lazy list of component values in each of its states: to be built from
// the parse's text, built in the parse's memory, owned, and copied or moved
// from each.
#include "lower/syntax/component_value.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "lower/syntax/css_parser.h"

namespace cssfilter::lower {
namespace {

std::string sourcesOf(const ComponentValues& values) {
    std::string sources;
    for (const ComponentValue& value : values) sources += std::string(value.source) + "|";
    return sources;
}

ComponentValues twoIdents() {
    ComponentValues values;
    for (std::string_view name : {"left", "right"}) {
        ComponentValue& value = values.emplace_back();
        value.token.kind = TokenKind::Ident;
        value.token.value = name;
        value.source = name;
    }
    return values;
}

TEST(LazyComponentValues, OneMadeEmptyHoldsNoValues) {
    const LazyComponentValues empty;
    EXPECT_TRUE(empty.get().empty());
    const LazyComponentValues copy = empty;
    EXPECT_TRUE(copy.get().empty());
}

TEST(LazyComponentValues, AnOwnedListIsCopiedAndTakenByAMove) {
    LazyComponentValues owned;
    owned.setBuilt(twoIdents());
    const LazyComponentValues copy = owned;
    EXPECT_NE(&copy.get(), &owned.get());
    EXPECT_EQ(sourcesOf(copy.get()), "left|right|");
    const ComponentValues* list = &owned.get();
    LazyComponentValues moved = std::move(owned);
    EXPECT_EQ(&moved.get(), list);
    EXPECT_EQ(sourcesOf(moved.get()), "left|right|");
    LazyComponentValues assigned;
    assigned.setBuilt(twoIdents());
    assigned = copy;
    EXPECT_EQ(sourcesOf(assigned.get()), "left|right|");
}

// A value of the parse, copied before and after it is built: each copy
// reads the same values, a built one shares the parse's list.
TEST(LazyComponentValues, OneOfTheParseIsSharedOnceBuiltAndBuiltByItsCopiesBefore) {
    const ParsedRules parsed = parseStyleSheet("a { margin: 1px auto }");
    const Declaration& declaration = parsed.rules[0].declarations[0];
    const LazyComponentValues copiedUnbuilt = declaration.lazyValue;
    EXPECT_EQ(sourcesOf(copiedUnbuilt.get()), "1px| |auto|");
    EXPECT_NE(&copiedUnbuilt.get(), &declaration.value());
    const LazyComponentValues copiedBuilt = declaration.lazyValue;
    EXPECT_EQ(&copiedBuilt.get(), &declaration.value());
    EXPECT_EQ(copiedBuilt.text().data(), declaration.lazyValue.text().data());
    EXPECT_EQ(copiedBuilt.text(), "1px auto");
}

}  // namespace
}  // namespace cssfilter::lower
