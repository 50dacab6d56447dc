// The CSS reader: the scanner alone (splitting the text into preludes and
// block bodies) and the whole reader (selectors, declarations, shorthands,
// validation) building a style sheet.
#include <benchmark/benchmark.h>

#include "bench_sheets.h"
#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"
#include "reader/scanner.h"

namespace cssfilter::bench {
namespace {

// The driver's walk over the scanner's steps, without parsing the tokens.
std::size_t scanAll(const std::string& text) {
    Scanner scanner;
    scanner.setInput(text);
    scanner.setScanState(ScanState::ReadingPrelude);
    std::size_t tokenBytes = 0;
    do {
        scanner.scanStep();
        tokenBytes += scanner.tokenText().size();
        if (scanner.scanState() == ScanState::BlockDone) scanner.setScanState(ScanState::ReadingPrelude);
    } while (!scanner.atEnd());
    return tokenBytes;
}

void BM_Scanner(benchmark::State& state, Sheet sheet) {
    const std::string* text = sheetOrSkip(sheet, state);
    if (text == nullptr) return;
    for (auto _ : state) benchmark::DoNotOptimize(scanAll(*text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}
CSSFILTER_BENCHMARK_SHEETS(BM_Scanner);

void BM_ParseStyleSheet(benchmark::State& state, Sheet sheet) {
    const std::string* text = sheetOrSkip(sheet, state);
    if (text == nullptr) return;
    std::size_t rules = 0;
    for (auto _ : state) {
        Stylesheet styleSheet;
        benchmark::DoNotOptimize(parseStyleSheet(std::string_view(*text), styleSheet));
        rules = styleSheet.rules().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
    state.counters["rules/s"] = benchmark::Counter(static_cast<double>(rules), benchmark::Counter::kIsIterationInvariantRate);
}
CSSFILTER_BENCHMARK_SHEETS(BM_ParseStyleSheet);

}  // namespace
}  // namespace cssfilter::bench
