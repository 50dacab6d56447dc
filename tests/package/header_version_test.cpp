// The version macros of the public header, as a host's compiler sees them:
// numbers that the preprocessor can compare, a string that spells them,
// and the version the build read from the same lines for everything else
// it ships (the library's name, the packages, the DLL's resource).
#include <gtest/gtest.h>

#include <string>

#include "cssfilter.h"

// A host tests for a release with the preprocessor.
#if !(CSSFILTER_VERSION_MAJOR >= 1 && CSSFILTER_VERSION_MINOR >= 0 && CSSFILTER_VERSION_PATCH >= 0)
#error "the version macros are not numbers that #if can compare"
#endif

namespace {

TEST(HeaderVersion, TheStringSpellsTheThreeNumbers) {
    const std::string spelled = std::to_string(CSSFILTER_VERSION_MAJOR) + "." +
                                std::to_string(CSSFILTER_VERSION_MINOR) + "." +
                                std::to_string(CSSFILTER_VERSION_PATCH);
    EXPECT_EQ(CSSFILTER_VERSION_STRING, spelled);
}

TEST(HeaderVersion, IsTheVersionTheBuildShips) {
    EXPECT_STREQ(CSSFILTER_VERSION_STRING, CSSFILTER_PROJECT_VERSION);
}

}  // namespace
