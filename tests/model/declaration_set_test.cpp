// The merged declarations of one selector text: one value per property, the
// last one set winning, looked up by property id whatever its range.
#include <gtest/gtest.h>

#include <string>

#include "model/declaration_set.h"

namespace {

using cssfilter::DeclarationSet;

TEST(DeclarationSet, FindsEveryPropertySetAndNoOther) {
    DeclarationSet set("p");
    // Sets the ids 0, 3, 6 and so on up to 126, which makes 126 / 3 + 1 = 43 entries, the size
    // expected at the end.
    for (int id = 0; id < 128; id += 3) set.set(static_cast<std::int16_t>(id), std::to_string(id) + "v");
    // The ids asked for run past both ends of those set, from -2 to 139, so negative ids and ids
    // from 128 up must be answered as not held, with an empty value.
    for (int id = -2; id < 140; ++id) {
        SCOPED_TRACE(id);
        const auto property = static_cast<std::int16_t>(id);
        const bool held = id >= 0 && id < 128 && id % 3 == 0;
        EXPECT_EQ(set.contains(property), held);
        EXPECT_EQ(set.valueOf(property), held ? std::to_string(id) + "v" : "");
    }
    EXPECT_EQ(set.size(), 43u);
}

TEST(DeclarationSet, IdsOutsideTheUsualRangeAreStoredToo) {
    DeclarationSet set("p");
    // A negative id, one above 127 and the largest that an int16_t can hold are stored next to an
    // ordinary one. The neighbours asked for below (-2, 201, 63 and 65) must not be taken for
    // them.
    set.set(-1, "minus");
    set.set(200, "two hundred");
    set.set(32767, "largest");
    set.set(64, "inside");
    EXPECT_EQ(set.valueOf(-1), "minus");
    EXPECT_EQ(set.valueOf(200), "two hundred");
    EXPECT_EQ(set.valueOf(32767), "largest");
    EXPECT_EQ(set.valueOf(64), "inside");
    EXPECT_FALSE(set.contains(-2));
    EXPECT_FALSE(set.contains(201));
    EXPECT_FALSE(set.contains(63));
    EXPECT_FALSE(set.contains(65));
}

TEST(DeclarationSet, TheLastValueWinsAndAnEmptyValueIsHeld) {
    DeclarationSet set("p");
    set.set(32, "red");
    set.set(32, "blue");
    // valueOf() gives an empty text both for a property held with an empty value and for one never
    // set; only contains() tells the two apart.
    set.set(41, "");
    EXPECT_EQ(set.valueOf(32), "blue");
    EXPECT_TRUE(set.contains(41));
    EXPECT_EQ(set.valueOf(41), "");
    EXPECT_EQ(set.size(), 2u);
}

TEST(DeclarationSet, ACopyHoldsTheSameEntries) {
    DeclarationSet first("a");
    first.set(0, "zero");
    first.set(127, "last");
    first.set(300, "far");
    DeclarationSet copy("b");
    // This entry is there to be lost: copyEntries() replaces what the set held instead of merging
    // into it, while the set keeps its own name.
    copy.set(5, "dropped by the copy");
    copy.copyEntries(first);
    EXPECT_EQ(copy.entries(), first.entries());
    EXPECT_EQ(copy.valueOf(0), "zero");
    EXPECT_EQ(copy.valueOf(127), "last");
    EXPECT_EQ(copy.valueOf(300), "far");
    EXPECT_FALSE(copy.contains(5));
    EXPECT_EQ(copy.name(), "b");
}

}  // namespace
