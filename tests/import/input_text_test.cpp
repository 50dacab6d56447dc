// The text the importer reads: a UTF-8 text behind its mark, its ASCII
// copied and the rest converted a piece at a time, gives exactly what
// converting it whole gives, whatever stands at the edges of the pieces.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "import/input_text.h"
#include "platform/win32.h"

namespace cssfilter {
namespace {

// The whole text into UTF-16 at once, then into the code page.
std::string convertedWhole(const std::string& utf8) {
    std::vector<WCHAR> units(utf8.size() + 1);
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), units.data(),
                                          static_cast<int>(units.size()));
    std::string narrow(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_ACP, 0, units.data(), count, narrow.data(), count, nullptr, nullptr);
    return narrow;
}

std::string acquired(const std::string& utf8) {
    const std::string text = "\xEF\xBB\xBF" + utf8;
    return acquireInputText(text.c_str()).text();
}

TEST(InputText, Utf8InPiecesGivesWhatTheWholeTextGives) {
    // Sequences of every length, ill-formed ones and stray continuation
    // bytes, so that every kind of byte meets the edge of a piece.
    const char* const pieces[] = {"a",        "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x82",
                                  "\xF0\x9F", "\x80",     "\x80\x80\x80\x80\x80", "\xFF",  "p { color: red }\n"};
    std::mt19937 random(1225);
    for (int round = 0; round < 20; ++round) {
        std::string utf8;
        while (utf8.size() < 70 * 1024) utf8 += pieces[random() % std::size(pieces)];
        ASSERT_EQ(acquired(utf8), convertedWhole(utf8)) << "round " << round;
    }
}

// Long runs without ASCII, which are cut into pieces: every kind of
// sequence meets the edge of a piece.
TEST(InputText, Utf8RunsWithoutAsciiInPieces) {
    const char* const pieces[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x82", "\xF0\x9F",
                                  "\x80", "\x80\x80\x80\x80\x80", "\xFF", "\xED\xA0\x80"};
    std::mt19937 random(2512);
    for (int round = 0; round < 20; ++round) {
        std::string utf8 = "p";
        while (utf8.size() < 50 * 1024) utf8 += pieces[random() % std::size(pieces)];
        ASSERT_EQ(acquired(utf8 + " { color: red }"), convertedWhole(utf8 + " { color: red }")) << "round " << round;
    }
}

TEST(InputText, Utf8AtTheEdgeOfAPiece) {
    // A four-byte sequence across every position of the first edge of a run
    // of two-byte sequences.
    for (std::size_t before = 16 * 1024 - 7; before <= 16 * 1024 + 1; ++before) {
        std::string utf8 = "p";
        for (std::size_t i = 0; i < before / 2; ++i) utf8 += "\xC3\xA9";
        if (before % 2 == 1) utf8 += "\x80";
        utf8 += "\xF0\x9F\x98\x80\xE2\x82 { color: red }";
        EXPECT_EQ(acquired(utf8), convertedWhole(utf8)) << before;
    }
}

// A narrow text is read where the caller has it; a converted one is owned
// by the result and stays where it is when the result moves.
TEST(InputText, NarrowInPlaceConvertedOwned) {
    const char narrow[] = "p { color: red }";
    const InputText inPlace = acquireInputText(narrow);
    EXPECT_EQ(inPlace.text(), narrow);
    EXPECT_FALSE(inPlace.isConverted());

    const char utf16[] = "\xFF\xFEp\0{\0}\0\0";
    InputText converted = acquireInputText(utf16);
    ASSERT_TRUE(converted.isConverted());
    const char* const where = converted.text();
    const InputText moved = std::move(converted);
    EXPECT_EQ(moved.text(), where);
    EXPECT_STREQ(moved.text(), "p{}");
}

}  // namespace
}  // namespace cssfilter
