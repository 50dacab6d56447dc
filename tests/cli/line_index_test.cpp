// Line and column of an offset: check counts every kind of line break, the
// preview only line feeds.
#include <gtest/gtest.h>

#include <string>

#include "cli/host/line_index.h"

namespace cssfilter::cli {
namespace {

// Checks that LineIndex turns a byte offset into a line and column, both counted from one. Every
// case puts one text and offset through two indexes, the default one and one built with
// LineBreaks::LineFeed, and holds an expected position for each. The two differ only where a
// carriage return stands without a line feed. The name becomes part of the test's name, so it must
// be unique and free of spaces and punctuation.
struct Case {
    const char* name;
    std::string text;
    std::size_t offset;
    LineIndex::Position anyNewline;
    LineIndex::Position lineFeed;
};

class LinesOf : public testing::TestWithParam<Case> {};

TEST_P(LinesOf, CountLinesAndColumnsFromOne) {
    const Case& c = GetParam();
    const LineIndex::Position any = LineIndex(c.text).at(c.offset);
    const LineIndex::Position lf = LineIndex(c.text, LineBreaks::LineFeed).at(c.offset);
    EXPECT_EQ(any.line, c.anyNewline.line);
    EXPECT_EQ(any.column, c.anyNewline.column);
    EXPECT_EQ(lf.line, c.lineFeed.line);
    EXPECT_EQ(lf.column, c.lineFeed.column);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinesOf,
                         testing::Values(Case{"Start", "p { }", 0, {1, 1}, {1, 1}},
                                         Case{"FirstLine", "p { }", 4, {1, 5}, {1, 5}},
                                         Case{"AfterLineFeed", "a\nbc", 3, {2, 2}, {2, 2}},
                                         Case{"AtTheLineFeed", "a\nbc", 1, {1, 2}, {1, 2}},
                                         Case{"AfterCarriageReturnLineFeed", "a\r\nbc", 4, {2, 2}, {2, 2}},
                                         Case{"AfterALoneCarriageReturn", "a\rbc", 3, {2, 2}, {1, 4}},
                                         Case{"CarriageReturnAtTheEnd", "ab\r", 3, {2, 1}, {1, 4}},
                                         Case{"PastTheEnd", "a\n", 5, {2, 4}, {2, 4}}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace cssfilter::cli
