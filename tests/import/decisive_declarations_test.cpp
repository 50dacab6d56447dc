// The declarations of a list that can still decide a record: of each
// property the last one, and the last one that the ordered walks do not
// pass over, in source order.
#include "import/decisive_declarations.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/property_ids.h"
#include "import/passed_over.h"

namespace cssfilter {
namespace {

using Declarations = std::vector<std::unique_ptr<Declaration>>;

Declarations makeList(const std::vector<std::pair<std::int16_t, const char*>>& items) {
    Declarations list;
    for (const auto& [property, value] : items) list.push_back(std::make_unique<Declaration>(property, value));
    return list;
}

// Positions in `list` of what decisiveDeclarationsOf keeps.
std::vector<std::size_t> keptPositions(const Declarations& list) {
    std::vector<std::size_t> positions;
    for (const Declaration* kept : decisiveDeclarationsOf(list)) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == kept) positions.push_back(i);
        }
    }
    return positions;
}

TEST(DecisiveDeclarations, KeepTheLastAndTheLastUsedOfEachProperty) {
    const Declarations list = makeList({
        {Property::BorderLeftColor, "red"},       // 0: replaced by 2
        {Property::MarginLeft, "1pt"},            // 1: replaced by 5
        {Property::BorderLeftColor, "blue"},      // 2: the last colour used
        {Property::BorderLeftColor, "nonsense"},  // 3: replaced by 4
        {Property::BorderLeftColor, "nonsense"},  // 4: the last, passed over
        {Property::MarginLeft, "nonsense"},       // 5: the last, replaces with nothing
        {Property::PaddingTop, "1pt"},            // 6: the last padding used
        {Property::PaddingTop, ""},               // 7: the last, passed over
        {Property::Color, "green"},               // 8: alone
    });
    EXPECT_EQ(keptPositions(list), (std::vector<std::size_t>{2, 4, 5, 6, 7, 8}));
}

TEST(DecisiveDeclarations, AnEmptyListKeepsNothing) { EXPECT_TRUE(decisiveDeclarationsOf(Declarations{}).empty()); }

// What a walk in source order ends with, worked out straight from the
// writers' predicate: for each property the declaration it ends on and the
// last one it did not pass over. The decisive declarations must be exactly
// these, so that both sides can never disagree on what is passed over.
TEST(DecisiveDeclarations, AgreeWithWhatTheWritersPassOver) {
    const Declarations list = makeList({
        {Property::BorderTopColor, "#12345"}, {Property::BorderTopColor, "#000"},
        {Property::BorderTopColor, ""},       {Property::BorderRightColor, "nonsense"},
        {Property::BorderBottomColor, "red"}, {Property::BorderBottomColor, "rgb(1, 2, 3)"},
        {Property::Padding, ""},              {Property::Padding, "2pt"},
        {Property::Padding, ""},              {Property::PaddingLeft, "1em"},
        {Property::PaddingLeft, "nonsense"},  {Property::PaddingRight, ""},
        {Property::BorderColor, "nonsense"},  {Property::BorderColor, "red"},
        {Property::MarginTop, ""},            {Property::MarginTop, "1pt"},
    });
    std::map<std::int16_t, std::size_t> last;
    std::map<std::int16_t, std::size_t> lastUsed;
    for (std::size_t i = 0; i < list.size(); ++i) {
        last[list[i]->property] = i;
        if (!isPassedOver(*list[i])) lastUsed[list[i]->property] = i;
    }
    std::set<std::size_t> expected;
    for (const auto& [property, position] : last) expected.insert(position);
    for (const auto& [property, position] : lastUsed) expected.insert(position);

    const std::vector<std::size_t> kept = keptPositions(list);
    EXPECT_EQ(kept, std::vector<std::size_t>(expected.begin(), expected.end()));
    EXPECT_LT(kept.size(), list.size()) << "the list must hold declarations that decide nothing";
}

}  // namespace
}  // namespace cssfilter
