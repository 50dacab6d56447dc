// wsprintfA: the filter's formats, the general conversions and the 1024 limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

// Each return value counts the characters written, without the terminating zero. The font line has
// 3 control characters, 11 for the property, 17 for the quoted name and 3 for punctuation, so 34.
TEST(Wsprintf, FilterFormats) {
    char out[1100];
    EXPECT_EQ(wsprintfA(out, "%s {", "p.Heading"), 11);
    EXPECT_STREQ(out, "p.Heading {");
    EXPECT_EQ(wsprintfA(out, "\r\n\t%s: %s;", "color", "#ff0000"), 18);
    EXPECT_STREQ(out, "\r\n\tcolor: #ff0000;");
    EXPECT_EQ(wsprintfA(out, "\r\n\t%s: '%s';", "font-family", "Times New Roman"), 34);
    EXPECT_STREQ(out, "\r\n\tfont-family: 'Times New Roman';");
    // The width pads short values with zeros: 0x0A prints as 0a and 0 as 00, so the result is 1 +
    // 3 * 2 = 7 characters.
    EXPECT_EQ(wsprintfA(out, "#%02hx%02hx%02hx", 0xFF, 0x0A, 0), 7);
    EXPECT_STREQ(out, "#ff0a00");
}

TEST(Wsprintf, ShortHexKeepsSixteenBits) {
    char out[64];
    // The 2 is a minimum width and h keeps 16 bits, not 8, so larger values spill into more
    // digits: 0x1A2 gives 1a2, 0x12345 loses its top digit and gives 2345, and -1 gives ffff.
    wsprintfA(out, "#%02hx%02hx%02hx", 0x1A2, 0x12345, -1);
    EXPECT_STREQ(out, "#1a22345ffff");
}

struct FormatCase {
    const char* format;
    int value;
    const char* expected;
};

TEST(Wsprintf, IntegerConversions) {
    // Minus beats zero when both flags stand, so %-05d pads with spaces on the right. The zeros of
    // %05d go after the sign, which counts in the width. %ld and %lx take an int here, so -1 is
    // ffffffff and not sixteen digits. The smallest int is written as a difference because
    // 2147483648 does not fit an int.
    const FormatCase cases[] = {
        {"%d", -5, "-5"},       {"%i", 42, "42"},         {"%5d|", 42, "   42|"},
        {"%-5d|", 42, "42   |"}, {"%05d", -42, "-0042"},  {"%-05d|", 7, "7    |"},
        {"%u", -1, "4294967295"}, {"%x", 0xBEEF, "beef"}, {"%X", 0xBEEF, "BEEF"},
        {"%#x", 255, "0xff"},   {"%08X", 0xABC, "00000ABC"}, {"%.3d", 7, "007"},
        {"%hd", 65535, "-1"},   {"%hu", 65537, "1"},      {"%ld", -2147483647 - 1, "-2147483648"},
        {"%lx", -1, "ffffffff"}, {"%c", 'Q', "Q"},        {"%3c|", 'Q', "  Q|"},
        {"100%%", 0, "100%"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        char out[64];
        EXPECT_EQ(wsprintfA(out, c.format, c.value), static_cast<int>(std::strlen(c.expected)));
        EXPECT_STREQ(out, c.expected);
    }
}

// Integers are formatted as printf formats them: every combination of the
// flags, a few widths and precisions, each integer conversion with and
// without h, over values at the edges of their types, against snprintf.
TEST(Wsprintf, IntegersAsPrintfFormatsThem) {
    const char* const flagSets[] = {"", "-", "0", "#", "-0", "0#", "-#", "-0#"};
    const char* const widths[] = {"", "1", "2", "7"};
    // Precision .0 matters for the value 0, which then prints no digits: [%.0d] becomes []. A
    // precision also turns the 0 flag off, so [%07.1d] pads with spaces.
    const char* const precisions[] = {"", ".0", ".1", ".5"};
    const char conversions[] = {'d', 'i', 'u', 'x', 'X'};
    const int values[] = {0, 1, -1, 9, 10, 255, 4096, -32768, 32767, 65535, 65536, -2147483647 - 1, 2147483647};
    for (const char* flags : flagSets) {
        for (const char* width : widths) {
            for (const char* precision : precisions) {
                for (const char conversion : conversions) {
                    for (const bool isShort : {false, true}) {
                        const std::string format = std::string("[%") + flags + width + precision +
                                                   (isShort ? "h" : "") + conversion + "]";
                        // printf's own format: h spelled as a cast, since wsprintfA's h
                        // reads the promoted int and keeps 16 bits.
                        const std::string printfFormat =
                            std::string("[%") + flags + width + precision + conversion + "]";
                        for (const int value : values) {
                            // Narrowing must follow the signedness of the conversion, because the
                            // short is promoted back to int before it is passed: -1 stays -1
                            // through short but becomes 65535 through unsigned short.
                            const bool isSigned = conversion == 'd' || conversion == 'i';
                            char expected[64];
                            if (isSigned) {
                                std::snprintf(expected, sizeof expected, printfFormat.c_str(),
                                              isShort ? static_cast<short>(value) : value);
                            } else {
                                const auto bits = static_cast<unsigned>(value);
                                std::snprintf(expected, sizeof expected, printfFormat.c_str(),
                                              isShort ? static_cast<unsigned short>(bits) : bits);
                            }
                            char out[64];
                            SCOPED_TRACE(format + " of " + std::to_string(value));
                            EXPECT_EQ(wsprintfA(out, format.c_str(), value), static_cast<int>(std::strlen(expected)));
                            EXPECT_STREQ(out, expected);
                        }
                    }
                }
            }
        }
    }
}

TEST(Wsprintf, StringConversions) {
    char out[64];
    wsprintfA(out, "[%6s][%-6s][%.2s][%hs]", "ab", "ab", "abcdef", "h");
    EXPECT_STREQ(out, "[    ab][ab    ][ab][h]");
    wsprintfA(out, "%s", static_cast<const char*>(nullptr));
    EXPECT_STREQ(out, "(null)");
}

// Widths and precisions of several digits, zero among them, and ones past
// the output limit, which fill it and stop there.
TEST(Wsprintf, WidthsAndPrecisionsOfAnyNumberOfDigits) {
    // In %0.0d the first zero is the flag and the second the precision, so the value 0 leaves only
    // the bar. %#012x counts 0x in its width, which leaves ten digits.
    const FormatCase cases[] = {
        {"%10d|", 7, "         7|"}, {"%-12x|", 0xAB, "ab          |"}, {"%0.0d|", 0, "|"},
        {"%.10d", 42, "0000000042"},  {"%#012x", 255, "0x00000000ff"},  {"%0d", 5, "5"},
        {"%1d", 123, "123"},           {"%.0x|", 0, "|"},                 {"%15.12u|", 9, "   000000000009|"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        char out[64];
        EXPECT_EQ(wsprintfA(out, c.format, c.value), static_cast<int>(std::strlen(c.expected)));
        EXPECT_STREQ(out, c.expected);
    }
    for (const char* huge : {"%2000d", "%.99999d", "%-123456789d"}) {
        SCOPED_TRACE(huge);
        // No byte is zero beforehand, so a length of 1024 shows that the terminator was written at
        // index 1024.
        std::vector<char> out(2048, 'x');
        EXPECT_EQ(wsprintfA(out.data(), huge, 7), 1024);
        EXPECT_EQ(std::strlen(out.data()), 1024U);
    }
}

TEST(Wsprintf, UnsupportedConversionsAreCopiedAndReadNoArgument) {
    char out[64];
    // The 7 reaches %d only if %f before it took no argument. The lone percent sign at the end is
    // copied too.
    EXPECT_EQ(wsprintfA(out, "%f %d %n %", 7), 9);
    EXPECT_STREQ(out, "%f 7 %n %");
}

TEST(Wsprintf, OutputStopsAt1024Characters) {
    std::string longText(2000, 'a');
    char out[1100];
    std::memset(out, '#', sizeof out);
    // The limit counts characters only: the terminator goes to index 1024, so a full result
    // occupies 1025 bytes. Here the opening bracket and 1023 letters fit, and the closing bracket
    // is lost.
    EXPECT_EQ(wsprintfA(out, "<%s>", longText.c_str()), 1024);
    EXPECT_EQ(out[0], '<');
    EXPECT_EQ(out[1023], 'a');
    EXPECT_EQ(out[1024], '\0');
    EXPECT_EQ(out[1025], '#');

    std::memset(out, '#', sizeof out);
    EXPECT_EQ(wsprintfA(out, longText.c_str()), 1024);
    EXPECT_EQ(std::strlen(out), 1024u);
    EXPECT_EQ(out[1025], '#');

    std::memset(out, '#', sizeof out);
    std::string almost(1020, 'b');
    // 1020 letters leave room for four of the eight characters of 00000001, so a conversion is cut
    // in the middle and not left out as a whole.
    EXPECT_EQ(wsprintfA(out, "%s%08d", almost.c_str(), 1), 1024);
    EXPECT_EQ(std::string(out + 1020), "0000");
    EXPECT_EQ(out[1025], '#');
}

TEST(Wsprintf, WritesOnlyWhatItProduces) {
    char out[8];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(wsprintfA(out, "%d", 123), 3);
    EXPECT_STREQ(out, "123");
    // Index 3 holds the terminator, so index 4 is the first byte that must stay as it was.
    EXPECT_EQ(out[4], '#');
}

}  // namespace
