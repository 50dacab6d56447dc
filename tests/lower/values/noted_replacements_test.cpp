// What a check of a value notes of its var(), for the walk that follows.
#include "lower/values/noted_replacements.h"

#include <gtest/gtest.h>

#include <vector>

namespace cssfilter::lower {
namespace {

TEST(NotedReplacements, FindsWhatWasNotedInAnyOrder) {
    std::vector<ComponentValue> references(3);
    std::vector<ComponentValue> replacements(3);
    NotedReplacements noted;
    for (std::size_t i = 0; i < 3; ++i) noted.note(references[i], std::span(&replacements[i], 1));
    std::span<const ComponentValue> found;
    for (const std::size_t i : {0, 1, 2, 2, 0, 1}) {
        ASSERT_TRUE(noted.find(references[i], found)) << i;
        EXPECT_EQ(found.data(), &replacements[i]) << i;
    }
    const ComponentValue other;
    EXPECT_FALSE(noted.find(other, found));
}

// A value of many references notes the first few; the walk looks up the
// others itself.
TEST(NotedReplacements, NotesAFewAndLeavesTheRest) {
    std::vector<ComponentValue> references(40);
    const std::vector<ComponentValue> replacement(1);
    NotedReplacements noted;
    for (const ComponentValue& reference : references) noted.note(reference, replacement);
    std::span<const ComponentValue> found;
    EXPECT_TRUE(noted.find(references.front(), found));
    EXPECT_FALSE(noted.find(references.back(), found));
}

TEST(NotedReplacements, NothingNotedFindsNothing) {
    NotedReplacements noted;
    const ComponentValue reference;
    std::span<const ComponentValue> found;
    EXPECT_FALSE(noted.find(reference, found));
}

}  // namespace
}  // namespace cssfilter::lower
