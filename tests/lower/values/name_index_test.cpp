#include "lower/values/name_index.h"

#include <gtest/gtest.h>

#include <string>

namespace cssfilter::lower {
namespace {

constexpr std::array<std::string_view, 5> kNames{"margin", "margin-top", "color", "z-index", "-x-"};
constexpr NameIndex kIndex(kNames);
static_assert(kIndex.isWellFormed());
static_assert(kIndex.find("color") == 2);

TEST(NameIndex, FindsEveryNameInAnyLetterCase) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        std::string upper(kNames[i]);
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        EXPECT_EQ(kIndex.find(kNames[i]), i) << kNames[i];
        EXPECT_EQ(kIndex.find(upper), i) << upper;
    }
    EXPECT_EQ(kIndex.find("Margin-Top"), 1u);
}

TEST(NameIndex, FindsNothingElse) {
    for (std::string_view other : {"", "margin-", "margi", "colour", "z_index", "margin top", "color\xc3\xa9"}) {
        EXPECT_EQ(kIndex.find(other), kIndex.kNotFound) << other;
    }
}

// Only A to Z have another case: the bytes of other scripts are compared as
// they are.
TEST(NameIndex, FoldsAsciiLettersOnly) {
    constexpr std::array<std::string_view, 1> kAccented{"caf\xc3\xa9"};
    constexpr NameIndex kAccentedIndex(kAccented);
    EXPECT_EQ(kAccentedIndex.find("CAF\xc3\xa9"), 0u);
    EXPECT_EQ(kAccentedIndex.find("CAF\xc3\x89"), kAccentedIndex.kNotFound);
}

// Two-letter names "aa" to "hr", 200 of them, in one text.
constexpr std::size_t kPairCount = 200;
constexpr auto kPairLetters = [] {
    std::array<char, 2 * kPairCount> letters{};
    for (std::size_t i = 0; i < kPairCount; ++i) {
        letters[2 * i] = static_cast<char>('a' + i / 26);
        letters[2 * i + 1] = static_cast<char>('a' + i % 26);
    }
    return letters;
}();
constexpr auto kPairs = [] {
    std::array<std::string_view, kPairCount> names{};
    for (std::size_t i = 0; i < kPairCount; ++i) names[i] = std::string_view(kPairLetters.data() + 2 * i, 2);
    return names;
}();
constexpr NameIndex kPairIndex(kPairs);
static_assert(kPairIndex.isWellFormed());

// Every name of a larger table, whose slots collide, is found where it is.
TEST(NameIndex, KeepsNamesWhoseSlotsCollideApart) {
    for (std::size_t i = 0; i < kPairs.size(); ++i) EXPECT_EQ(kPairIndex.find(kPairs[i]), i) << kPairs[i];
    EXPECT_EQ(kPairIndex.find("HR"), 199u);
    EXPECT_EQ(kPairIndex.find("hs"), kPairIndex.kNotFound);
    EXPECT_EQ(kPairIndex.find("a"), kPairIndex.kNotFound);
}

// Names of one length whose first two, middle and last bytes are the same
// hash alike: the compare of the whole names tells them apart.
constexpr std::array<std::string_view, 3> kAlike{"page-break-before", "page-break-inside", "pa-xxxxxaxxxxxxxe"};
constexpr NameIndex kAlikeIndex(kAlike);
static_assert(kAlikeIndex.isWellFormed());

TEST(NameIndex, TellsNamesThatHashAlikeApart) {
    EXPECT_EQ(caseBlindHash(kAlike[0]), caseBlindHash(kAlike[1]));
    EXPECT_EQ(caseBlindHash(kAlike[0]), caseBlindHash(kAlike[2]));
    for (std::size_t i = 0; i < kAlike.size(); ++i) EXPECT_EQ(kAlikeIndex.find(kAlike[i]), i) << kAlike[i];
    EXPECT_EQ(kAlikeIndex.find("PAGE-break-INSIDE"), 1u);
    for (std::string_view other : {"page-break-bexxxe", "page-break-insife", "pa-xxxxxaxxxxxxxf", "pa-xxxxxaxxxxxxe"}) {
        EXPECT_EQ(kAlikeIndex.find(other), kAlikeIndex.kNotFound) << other;
    }
}

TEST(NameIndex, RefusesNamesTwiceOrNotInLowerCase) {
    constexpr std::array<std::string_view, 2> kTwice{"a", "a"};
    static_assert(!NameIndex(kTwice).isWellFormed());
    constexpr std::array<std::string_view, 2> kUpper{"a", "B"};
    static_assert(!NameIndex(kUpper).isWellFormed());
    SUCCEED();
}

}  // namespace
}  // namespace cssfilter::lower
