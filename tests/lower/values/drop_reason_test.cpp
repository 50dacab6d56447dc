/*
 * Checks that appendReason adds its parts to the end of the given string in argument order, mixing
 * text, sizes and LowerCased names.
 */
#include "lower/values/drop_reason.h"

#include <gtest/gtest.h>

#include <string>

namespace cssfilter::lower {
namespace {

TEST(DropReason, JoinsItsPartsAfterWhatIsWritten) {
    std::string reason = "margin-inline";
    const std::string most = " values";
    appendReason(reason, " takes 1 to ", std::size_t{2}, most);
    EXPECT_EQ(reason, "margin-inline takes 1 to 2 values");
}

TEST(DropReason, WritesNamesInLowerCaseWhereAsked) {
    std::string reason;
    appendReason(reason, "the unit ", LowerCased{"PX\xc3\x89m"}, " has no length here");
    EXPECT_EQ(reason, "the unit px\xc3\x89m has no length here");  // A to Z only
    reason.clear();
    // An empty name adds nothing between the numbers, and 2^64 - 1 needs room for twenty digits.
    appendReason(reason, std::size_t{0}, LowerCased{""}, std::size_t{18446744073709551615ULL});
    EXPECT_EQ(reason, "018446744073709551615");
}

}  // namespace
}  // namespace cssfilter::lower
