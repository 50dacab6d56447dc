// libFuzzer target: the lowering (lower/) on any bytes, read as UTF-8, for
// print and for the screen. Beside what the sanitizers report, it aborts
// when a dropped piece is placed outside the text, the lowered text does
// not read back as rules only, or the reader's reading past by bytes finds
// other than its reading token by token.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lower/sheet/style_sheet_lowering.h"
#include "lower/syntax/css_parser.h"
#include "tests/lower/syntax/parse_comparison.h"

namespace {

std::uint32_t lineCount(std::string_view text) {
    std::uint32_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool lone = text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n');
        if (text[i] == '\n' || text[i] == '\f' || lone) ++lines;
    }
    return lines;
}

void fail(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

void check(std::string_view text, const cssfilter::lower::LoweringOptions& options) {
    const cssfilter::lower::LoweringResult result = cssfilter::lower::lowerStyleSheet(text, options);
    const std::uint32_t lines = lineCount(text);
    for (const cssfilter::lower::DroppedPiece& piece : result.dropped) {
        if (piece.position.line == 0 || piece.position.line > lines || piece.position.column == 0)
            fail("a dropped piece outside the text");
    }
    // The lowered text is style rules only: no at-rule, nothing dropped
    // when it is read again but what its declarations' values hold.
    const cssfilter::lower::ParsedRules again = cssfilter::lower::parseStyleSheet(result.css);
    for (const cssfilter::lower::Rule& rule : again.rules) {
        if (rule.kind != cssfilter::lower::Rule::Kind::Qualified) fail("an at-rule in the lowered text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cssfilter::lower::LoweringOptions print;
    check(text, print);
    cssfilter::lower::LoweringOptions screen;
    screen.medium = cssfilter::lower::Medium::Screen;
    screen.pageWidthPt = 900;
    check(text, screen);
    const std::string difference = cssfilter::lower::testing::readingsDiffer(text);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        fail("reading past by bytes differs from reading token by token");
    }
    return 0;
}
