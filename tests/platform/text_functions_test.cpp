// Text lengths and comparison.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

// Checks that lstrlenA and lstrlenW count units before the terminator, with null counted as length
// 0, and that lstrcmpA returns exactly -1, 0 or 1 for a table of pairs. A leading U+FEFF counts as
// an ordinary unit.
TEST(TextFunctions, Lengths) {
    EXPECT_EQ(lstrlenA("abc"), 3);
    EXPECT_EQ(lstrlenA(""), 0);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("\xE9t\xE9"), 3);
    EXPECT_EQ(lstrlenW(u"\uFEFFabc"), 4);
    EXPECT_EQ(lstrlenW(u""), 0);
    EXPECT_EQ(lstrlenW(nullptr), 0);
}

struct CompareCase {
    LPCSTR a;
    LPCSTR b;
    int expected;
};

TEST(TextFunctions, CompareGivesMinusOneZeroOrOne) {
    const CompareCase cases[] = {
        {"Arial", "Arial", 0},
        {"Arial", "arial", -1},      // case matters
        {"abc", "abd", -1},
        {"abd", "abc", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"\xE9", "z", 1},            // bytes compare as unsigned
        {nullptr, nullptr, 0},
        {nullptr, "", -1},           // null sorts first
        {"", nullptr, 1},
    };
    for (const CompareCase& c : cases) {
        // Null is replaced before the text is built, because constructing a std::string from a
        // null pointer is undefined.
        SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)"));
        EXPECT_EQ(lstrcmpA(c.a, c.b), c.expected);
    }
}

}  // namespace
