// MultiByteToWideChar with CP_UTF8: well-formed text of every length of
// sequence, each kind of ill-formed sequence as one U+FFFD per maximal
// part, and the Windows argument conventions.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"

namespace {

// Converts UTF-8 to UTF-16 through wide, which sizes, converts and returns the units or a failure
// marker. One test compares the results with a table, with and without the strict flag; another
// encodes code points with utf8Of and checks that they survive. The last calls MultiByteToWideChar
// directly to reach argument cases that wide hides.
constexpr DWORD kErrInvalidChars = 0x8;  // MB_ERR_INVALID_CHARS

// The units of `bytes` (no terminator), or "<failed>" as one unit string.
std::u16string wide(const std::string& bytes, DWORD flags = 0) {
    // An explicit count lets embedded zero bytes through as data.
    const int count = static_cast<int>(bytes.size());
    // With no buffer the call only reports the units needed; the second call must return the same
    // number.
    const int needed = MultiByteToWideChar(CP_UTF8, flags, bytes.data(), count, nullptr, 0);
    // Empty input also ends here, since a count of 0 returns 0.
    if (needed == 0) return u"<failed>";
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, flags, bytes.data(), count, out.data(), needed), needed);
    return out;
}

// Picks the sequence length from the size of c, then spreads its bits six at a time: U+20AC
// becomes E2 82 AC. Surrogates are not rejected, so callers must skip them.
std::string utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

struct Utf8Case {
    const char* what;
    std::string bytes;
    std::u16string units;
};

TEST(Utf8ToWide, WellFormedAndIllFormedSequences) {
    // Literals are split where a letter after a hex escape is itself a hex digit, as in "\x80"
    // "b"; otherwise the escape would swallow it.
    const Utf8Case cases[] = {
        {"ASCII", "ab", u"ab"},
        {"two bytes", "caf\xC3\xA9", u"caf\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes, a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"the highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"a lone continuation byte", "a\x80" "b", u"a\uFFFDb"},
        {"bytes that start nothing", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a sequence cut short by ASCII", "\xE2\x82" "a", u"\uFFFDa"},
        {"a sequence cut short by a lead byte", "\xE2\xC3\xA9", u"\uFFFD\u00E9"},
        {"a sequence cut short by the end", "a\xF0\x9F\x98", u"a\uFFFD"},
        {"an overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"the zero byte is a unit", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wide(c.bytes), c.units);
        // Read off the expected units, so no well-formed case may itself contain U+FFFD.
        const bool wellFormed = c.units.find(u'\uFFFD') == std::u16string::npos;
        EXPECT_EQ(wide(c.bytes, kErrInvalidChars), wellFormed ? c.units : u"<failed>");
    }
}

TEST(Utf8ToWide, EveryCodePointComesBack) {
    // Steps by one below 0x3000, then by 97 to keep the run short.
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 97)) {
        // Surrogates have no well-formed UTF-8 form and would come back as replacement characters.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::u16string units = wide(utf8Of(c));
        if (c < 0x10000) {
            ASSERT_EQ(units, std::u16string(1, static_cast<char16_t>(c))) << std::hex << static_cast<unsigned>(c);
        } else {
            ASSERT_EQ(units.size(), 2u) << std::hex << static_cast<unsigned>(c);
            // Undoes the surrogate split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // size check above keeps both indexes in range.
            const char32_t back = 0x10000 + ((char32_t{units[0]} - 0xD800) << 10) + (units[1] - 0xDC00);
            ASSERT_EQ(static_cast<unsigned>(back), static_cast<unsigned>(c));
        }
    }
}

TEST(Utf8ToWide, WindowsArgumentConventions) {
    // -1: up to the zero byte, which is converted and counted.
    WCHAR out[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9x", -1, out, 8), 3);
    // The explicit length keeps the trailing zero in the comparison.
    EXPECT_EQ(std::u16string(out, 3), std::u16string(u"\u00E9x\0", 3));
    // Too little room fails; MB_PRECOMPOSED is refused with UTF-8.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, out, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0x1, "abc", 3, out, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, out, 8), 0);
}

}  // namespace
