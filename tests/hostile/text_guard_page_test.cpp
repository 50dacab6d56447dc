// Texts that end at a page boundary, with the page after them inaccessible:
// the text functions stop at the terminating zero that is the page's last
// byte, and a text without one is reported as unreadable (length 0, as on
// Windows) instead of faulting.
#include <gtest/gtest.h>

#include <string>

#include "hostile/page_end_buffer.h"
#include "platform/win32.h"

namespace cssfilter {
namespace {

using hostile::PageEndBuffer;

std::string utf16(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

TEST(TextGuardPage, TerminatedTextsEndingAtThePageEnd) {
    for (std::size_t length : {0u, 1u, 7u, 4095u, 4096u, 10000u}) {
        const PageEndBuffer narrow(std::string(length, 'a') + '\0');
        EXPECT_EQ(lstrlenA(narrow.data()), static_cast<int>(length));
        EXPECT_FALSE(IsBadStringPtrA(narrow.data(), ~UINT_PTR{0}));
        const PageEndBuffer wide(utf16(std::u16string(length, u'\u00E9') + u'\0'));
        EXPECT_EQ(lstrlenW(reinterpret_cast<LPCWSTR>(wide.data())), static_cast<int>(length));
    }
}

TEST(TextGuardPage, UnterminatedTextsRunningIntoTheGuardPage) {
    for (std::size_t length : {1u, 2u, 4096u, 10000u}) {
        const PageEndBuffer narrow(std::string(length, 'a'));
        EXPECT_EQ(lstrlenA(narrow.data()), 0);
        EXPECT_TRUE(IsBadStringPtrA(narrow.data(), ~UINT_PTR{0}));
        const PageEndBuffer wide(utf16(std::u16string(length, u'x')));
        EXPECT_EQ(lstrlenW(reinterpret_cast<LPCWSTR>(wide.data())), 0);
    }
}

}  // namespace
}  // namespace cssfilter
