// The ANSI code page (Windows-1252) in both directions.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/win32.h"

namespace {

// Windows-1252 at 0x80-0x9F; every other byte is the character of its number.
constexpr char16_t expectedHighControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Takes the byte as a number from 0 to 255: 0x80 reads entry 0 and gives 0x20AC, 0x9F reads entry
// 31 and gives 0x0178, and 0xE9 is outside the range and gives U+00E9. A caller that holds a char
// must cast it to unsigned char first, because a negative number would skip the table and come out
// as a unit such as 0xFFE9.
char16_t expectedUnit(int byte) {
    return byte >= 0x80 && byte <= 0x9F ? expectedHighControlRange[byte - 0x80] : static_cast<char16_t>(byte);
}

// Passes the length explicitly, so zero units inside the text are converted like others and no
// terminator is counted. The result must fit in 64 bytes. Both an empty text and a failed call
// return 0 and so give an empty string.
std::string narrow(const std::u16string& text, BOOL* usedDefault = nullptr, LPCSTR defaultChar = nullptr) {
    char out[64] = {};
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, sizeof out,
                                defaultChar, usedDefault);
    return std::string(out, static_cast<std::size_t>(n));
}

TEST(CodePage1252, EveryByteMapsToItsCharacterAndBack) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        char in = static_cast<char>(byte);
        // No byte maps to 0xFFFF, so a call that reports one unit but writes none is noticed.
        WCHAR unit = 0xFFFF;
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &in, 1, &unit, 1), 1);
        EXPECT_EQ(unit, expectedUnit(byte));
        char back = 0;
        // Starts as TRUE so that the check below shows the call clearing the flag, not just
        // leaving it alone.
        BOOL usedDefault = TRUE;
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &unit, 1, &back, 1, nullptr, &usedDefault), 1);
        EXPECT_EQ(static_cast<unsigned char>(back), byte);
        EXPECT_FALSE(usedDefault);
    }
}

// Texts of every length up to 40, plain or with one byte of another kind
// (a high control, a letter above 0x7F, 0xFF) at each position, convert
// unit by unit: runs of ASCII are widened eight bytes at a time, and a
// byte that is not ASCII may sit anywhere in or after such a run.
TEST(CodePage1252, LongerTextsConvertEveryByteWherever) {
    for (std::size_t length = 0; length <= 40; ++length) {
        for (const int odd : {-1, 0x80, 0x81, 0x9F, 0xE9, 0xFF}) {
            // A plain text needs one pass only. With an odd byte and length 0 the loop doesn't run
            // at all, so text[at] is never written on an empty text.
            for (std::size_t at = 0; at < (odd < 0 ? 1 : length); ++at) {
                std::string text;
                for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
                if (odd >= 0) text[at] = static_cast<char>(odd);
                // One unit more than the text, filled with a value no byte maps to; the call is
                // told only the real length, so a write past it changes this last unit.
                std::u16string units(length + 1, u'\xFFFF');
                const int size = static_cast<int>(length);
                const int written =
                    MultiByteToWideChar(CP_ACP, 0, text.data(), size, reinterpret_cast<LPWSTR>(units.data()), size);
                // An explicit length of 0 is answered with 0, and only the plain case gets here
                // with it. There are no units to compare.
                if (length == 0) {
                    EXPECT_EQ(written, 0);
                    continue;
                }
                ASSERT_EQ(written, static_cast<int>(length)) << length << " " << odd << " " << at;
                for (std::size_t i = 0; i < length; ++i) {
                    // Without the cast a signed char holding 0xE9 would reach expectedUnit as -23.
                    ASSERT_EQ(units[i], expectedUnit(static_cast<unsigned char>(text[i])))
                        << length << " " << at << " " << i;
                }
                EXPECT_EQ(units[length], u'\xFFFF') << "nothing written past the text";
            }
        }
    }
}

TEST(CodePage1252, UnassignedBytesStandForTheirControlCharacters) {
    EXPECT_EQ(narrow(u"\u0081\u008D\u008F\u0090\u009D"), "\x81\x8D\x8F\x90\x9D");
    const char bytes[] = "\x81\x8D\x8F\x90\x9D";
    WCHAR units[6] = {};
    // Length -1 includes the terminator: five bytes and the zero make six units, which fill the
    // array exactly and let the string below find its end.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes, -1, units, 6), 6);
    EXPECT_EQ(std::u16string(units), u"\u0081\u008D\u008F\u0090\u009D");
}

TEST(CodePage1252, EuroSign) {
    EXPECT_EQ(narrow(u"\u20AC"), "\x80");
    char euro = '\x80';
    WCHAR unit = 0;
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &euro, 1, &unit, 1), 1);
    EXPECT_EQ(unit, 0x20AC);
}

// Each text must hold at least one unit that has no byte in the code page, because the loop
// expects the default flag to be set for every case.
struct DefaultCase {
    const char* name;
    std::u16string text;
    std::string expected;
};

TEST(CodePage1252, MissingCharactersBecomeTheDefaultCharacter) {
    const DefaultCase cases[] = {
        {"outside the code page", u"a\u0100b", "a?b"},
        {"no best fit for a letter with macron", u"\u0101", "?"},
        {"C1 control replaced by a table character", u"\u0080\u009F", "??"},
        {"surrogate pair: one per unit", u"x\U0001F600y", "x??y"},
        {"lone high surrogate", std::u16string(1, char16_t(0xD800)), "?"},
        {"lone low surrogate", std::u16string(1, char16_t(0xDC00)), "?"},
        {"above the table", u"\u2123\uFFFF", "??"},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh and FALSE for each case, so a TRUE afterwards comes from this conversion.
        BOOL usedDefault = FALSE;
        EXPECT_EQ(narrow(c.text, &usedDefault), c.expected);
        EXPECT_TRUE(usedDefault);
    }
}

TEST(CodePage1252, CallerDefaultCharacterIsUsed) {
    BOOL usedDefault = FALSE;
    EXPECT_EQ(narrow(u"a\u0100", &usedDefault, "*"), "a*");
    EXPECT_TRUE(usedDefault);
    // The flag is still TRUE from the call before, so this also shows that a conversion without
    // replacements clears it. U+0152 is entry 12 of the table, byte 0x8C, and U+2122 is entry 25,
    // byte 0x99.
    EXPECT_EQ(narrow(u"\u0152\u2122", &usedDefault, "*"), "\x8C\x99");
    EXPECT_FALSE(usedDefault);
}

TEST(CodePage1252, MinusOneLengthConvertsAndCountsTheTerminator) {
    WCHAR units[8];
    // A non-zero unit where the terminator belongs: the four-unit comparison below then fails
    // unless the call writes the zero itself.
    units[3] = 0xFFFF;
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, units, 8), 4);
    EXPECT_EQ(std::u16string(units, 4), std::u16string(u"abc", 4));
    char bytes[8];
    bytes[3] = 'x';
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, bytes, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string("abc", 4));
}

TEST(CodePage1252, ExplicitLengthConvertsExactlyThoseUnits) {
    WCHAR units[4] = {};
    // With an explicit length a zero byte is ordinary text and ends nothing, and no terminator is
    // added: three bytes in, three units out.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "a\0b", 3, units, 4), 3);
    EXPECT_EQ(std::u16string(units, 3), std::u16string(u"a\0b", 3));
    EXPECT_EQ(narrow(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePage1252, ZeroCapacityAsksForTheSize) {
    // A null output is accepted here because the capacity is 0. The answer follows the same length
    // rule as a real conversion: -1 counts four letters and the terminator, while an explicit 2
    // counts just two.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", -1, nullptr, 0), 5);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", 2, nullptr, 0), 2);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcd", -1, nullptr, 0, nullptr, nullptr), 5);
    BOOL usedDefault = FALSE;
    // Asking for the size also reports replacements: U+0100 has no byte, so it counts as one
    // default character and sets the flag.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0100", 1, nullptr, 0, nullptr, &usedDefault), 1);
    EXPECT_TRUE(usedDefault);
}

TEST(CodePage1252, OutputTooSmallGivesZero) {
    WCHAR units[3];
    // Three letters and the terminator need four units. A buffer of three gives 0 rather than a
    // partial count, and the test makes no claim about what the buffer then holds.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, units, 3), 0);
    char bytes[3];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, bytes, 3, nullptr, nullptr), 0);
    // The same three bytes are enough once the explicit length leaves the terminator out.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", 3, bytes, 3, nullptr, nullptr), 3);
}

TEST(CodePage1252, BadArgumentsGiveZero) {
    WCHAR units[8];
    char bytes[8];
    // Each call in this test has one unusable argument and is otherwise valid, so a failure points
    // at that argument: code page, length, source, target, capacity or flags. A null target is
    // refused here because the capacity isn't 0.
    EXPECT_EQ(MultiByteToWideChar(1250, 0, "a", -1, units, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 0, units, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", -2, units, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, units, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", -1, nullptr, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", -1, units, -1), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0x4, "a", -1, units, 8), 0);
    EXPECT_EQ(WideCharToMultiByte(65001, 0, u"a", -1, bytes, 8, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 0, bytes, 8, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", -2, bytes, 8, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, nullptr, -1, bytes, 8, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", -1, nullptr, 8, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0x200, u"a", -1, bytes, 8, nullptr, nullptr), 0);
}

TEST(CodePage1252, Code1252IsTheAnsiCodePageByNumberToo) {
    WCHAR unit = 0;
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "\x80", 1, &unit, 1), 1);
    EXPECT_EQ(unit, 0x20AC);
}

}  // namespace
