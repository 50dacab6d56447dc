// Lowers one file once, as `cssfilter lower --media screen --page-width
// 1200px` does, in a dynamically linked program of its own, so that a heap
// profiler (valgrind's massif) sees where the lowering's memory goes and
// `/usr/bin/time -f '%M KB %R faults'` shows its peak beside one copy of
// the text:
//
//   cssfilter_lower_memory FILE
#include <cstdio>
#include <string>

#include "bench_inputs.h"
#include "lower/sheet/style_sheet_lowering.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const std::string text = cssfilter::bench::readFile(argv[1]);
    if (text.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    cssfilter::lower::LoweringOptions options;
    options.medium = cssfilter::lower::Medium::Screen;
    options.pageWidthPt = 1200 * 0.75;
    options.listsDropped = false;  // as `lower` lowers
    const cssfilter::lower::LoweringResult result = cssfilter::lower::lowerStyleSheet(text, options);
    std::printf("%zu bytes in, %zu bytes and %zu rules out\n", text.size(), result.css.size(), result.rules);
    return 0;
}
