// The check for what cannot happen: silent when the invariant holds, an
// InvariantBroken that says what should have held when it does not.
#include <gtest/gtest.h>

#include <string>

#include "base/invariant.h"

namespace cssfilter {
namespace {

TEST(Invariant, HoldsSilently) { EXPECT_NO_THROW(requireInvariant(true, "never shown")); }

TEST(Invariant, BrokenThrowsWithWhatShouldHaveHeld) {
    try {
        requireInvariant(false, "the list is sorted");
        FAIL() << "no exception";
    } catch (const InvariantBroken& broken) {
        EXPECT_EQ(std::string(broken.what()), "the list is sorted");
    }
}

}  // namespace
}  // namespace cssfilter
