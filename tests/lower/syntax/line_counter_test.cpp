// Places as line and column: every kind of line break, places asked for
// out of order, and the search for "\n" alone agreeing with the byte walk.
#include "lower/syntax/line_counter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cssfilter::lower {
namespace {

TEST(LineCounter, CountsEveryKindOfLineBreakOnce) {
    const std::string text = "a\nb\r\nc\rd\fe\r\n\nf";
    LineCounter lines(text, LineCounter::breaksLinesWithNewlinesOnly(text));
    struct Place {
        std::size_t offset;
        std::uint32_t line;
        std::uint32_t column;
    };
    const Place places[] = {{0, 1, 1}, {2, 2, 1}, {3, 2, 2}, {4, 2, 3}, {5, 3, 1}, {7, 4, 1},
                            {9, 5, 1}, {11, 5, 3}, {12, 6, 1}, {13, 7, 1}};
    // Told the kind of line breaks, or left to find it at the first place.
    LineCounter finding(text);
    for (const Place& place : places) {
        const SourcePosition position = lines.positionAt(place.offset);
        EXPECT_EQ(position.line, place.line) << place.offset;
        EXPECT_EQ(position.column, place.column) << place.offset;
        const SourcePosition found = finding.positionAt(place.offset);
        EXPECT_EQ(found.line, place.line) << place.offset;
        EXPECT_EQ(found.column, place.column) << place.offset;
    }
}

TEST(LineCounter, APlaceBehindTheLastIsCountedAgain) {
    const std::string text = "ab\ncd\nef";
    LineCounter lines(text, true);
    EXPECT_EQ(lines.positionAt(7).line, 3u);
    const SourcePosition back = lines.positionAt(4);
    EXPECT_EQ(back.line, 2u);
    EXPECT_EQ(back.column, 2u);
    const LineCounter::State state = lines.state();
    EXPECT_EQ(lines.positionAt(8).column, 3u);
    lines.restore(state);
    EXPECT_EQ(lines.positionAt(5).column, 3u);
}

TEST(LineCounter, TheSearchForNewlinesGivesThePlacesOfTheByteWalk) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += std::string(static_cast<std::size_t>(i % 7), 'x') + (i % 5 == 0 ? "\n\n" : "\n");
    ASSERT_TRUE(LineCounter::breaksLinesWithNewlinesOnly(text));
    LineCounter searching(text, true);
    LineCounter walking(text, false);
    for (std::size_t offset = 0; offset <= text.size(); offset += 1 + offset % 3) {
        const SourcePosition a = searching.positionAt(offset);
        const SourcePosition b = walking.positionAt(offset);
        ASSERT_EQ(a.line, b.line) << offset;
        ASSERT_EQ(a.column, b.column) << offset;
    }
}

// The newline found past a place is kept for the next: places on its line,
// at it, past the text's end and after going back still agree with the walk.
TEST(LineCounter, TheNewlineKeptForTheNextPlaceAgreesWithTheWalk) {
    const std::string text = "ab\n\ncdef\ng\n";
    LineCounter searching(text, true);
    LineCounter walking(text, false);
    const std::size_t offsets[] = {0, 1, 1, 2, 3, 4, 4, 6, 9, 10, 11, 12, 13, 14, 20};
    LineCounter::State searchingAtSix{};
    LineCounter::State walkingAtSix{};
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::size_t offset : offsets) {
            if (pass == 1 && offset < 6) continue;
            const SourcePosition a = searching.positionAt(offset);
            const SourcePosition b = walking.positionAt(offset);
            ASSERT_EQ(a.line, b.line) << offset;
            ASSERT_EQ(a.column, b.column) << offset;
            if (pass == 0 && offset == 6) {
                searchingAtSix = searching.state();
                walkingAtSix = walking.state();
            }
        }
        searching.restore(searchingAtSix);
        walking.restore(walkingAtSix);
    }
}

}  // namespace
}  // namespace cssfilter::lower
