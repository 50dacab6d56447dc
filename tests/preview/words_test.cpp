// The preview's words: when two values say the same to a person.
#include <gtest/gtest.h>

#include "cli/preview/words.h"

namespace cssfilter::cli {
namespace {

struct SameValueCase {
    const char* a;
    const char* b;
    bool same;
};

TEST(SameValue, ComparesTheWayAPersonReadsValues) {
    const SameValueCase cases[] = {
        {"RED", "red", true},           {"'Georgia'", "Georgia", true}, {"\"A B\"", "'A B'", true},
        {"1.50pt", "1.5pt", true},      {"12pt", "12PT", true},         {"12pt", "12px", false},
        {"0", "0pt", false},            {"bold", "700", false},         {" center ", "center", true},
        {"inherit", "infinity", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sameValue(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace cssfilter::cli
