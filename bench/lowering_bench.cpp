// The lowering (lower/) against the import that follows it: lowering each
// sheet, then WF_Import of the lowered text as the command hands it over
// (UTF-8 behind its mark when it has bytes above 0x7F). The lowering should
// take no longer than that import, and grow linearly with the text
// (bootstrap.css in distinct copies).
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_inputs.h"
#include "bench_sheets.h"
#include "cssfilter.h"
#include "lower/sheet/style_sheet_lowering.h"
#include "lower/syntax/css_parser.h"
#include "lower/syntax/tokenizer.h"

namespace cssfilter::bench {
namespace {

lower::LoweringOptions screenOptions() {
    lower::LoweringOptions options;
    options.medium = lower::Medium::Screen;
    options.pageWidthPt = 1200 * 0.75;
    options.listsDropped = false;  // as `lower` and `import --lower` lower
    return options;
}

void runLowering(benchmark::State& state, const std::string& text, bool readsPastByTokens = false) {
    lower::LoweringOptions options = screenOptions();
    options.readsPastByTokens = readsPastByTokens;
    std::size_t loweredBytes = 0;
    for (auto _ : state) {
        lower::LoweringResult result = lower::lowerStyleSheet(text, options);
        loweredBytes = result.css.size();
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["lowered bytes"] = static_cast<double>(loweredBytes);
}

void BM_Lower(benchmark::State& state, Sheet sheet) {
    if (const std::string* text = sheetOrSkip(sheet, state)) runLowering(state, *text);
}
CSSFILTER_BENCHMARK_SHEETS(BM_Lower);

// The same, with the reader reading token by token only (without its byte
// scanner: values, preludes, blocks left out, and the names and separators
// between declarations): BM_Lower's gain.
void BM_LowerReadingPastByTokens(benchmark::State& state, Sheet sheet) {
    if (const std::string* text = sheetOrSkip(sheet, state)) runLowering(state, *text, true);
}
CSSFILTER_BENCHMARK_SHEETS(BM_LowerReadingPastByTokens);

// The tokenizer alone: every token of the sheet, as the reading takes them.
void BM_LowerTokenize(benchmark::State& state, Sheet sheet) {
    const std::string* text = sheetOrSkip(sheet, state);
    if (text == nullptr) return;
    std::size_t tokens = 0;
    for (auto _ : state) {
        lower::ParseArena arena;
        arena.setText(*text);
        lower::Tokenizer tokenizer(arena);
        lower::Token token;
        tokens = 0;
        do {
            (void)tokenizer.next(token);
            ++tokens;
        } while (token.kind != lower::TokenKind::EndOfFile);
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
    state.counters["tokens"] = static_cast<double>(tokens);
}
CSSFILTER_BENCHMARK_SHEETS(BM_LowerTokenize);

// The lowering's reading alone: the sheet's rules and declarations, their
// values read past as the lowering leaves them until it asks for one; and
// with every value and selector list built, as when all of them are used.
void BM_LowerParse(benchmark::State& state, Sheet sheet) {
    const std::string* text = sheetOrSkip(sheet, state);
    if (text == nullptr) return;
    for (auto _ : state) {
        lower::ParsedRules parsed = lower::parseStyleSheet(*text);
        benchmark::DoNotOptimize(parsed.rules.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}
CSSFILTER_BENCHMARK_SHEETS(BM_LowerParse);

void buildEverything(const lower::Rules& rules, std::size_t& values) {
    for (const lower::Rule& rule : rules) {
        values += rule.prelude().size();
        for (const lower::Declaration& declaration : rule.declarations) values += declaration.value().size();
        buildEverything(rule.rules, values);
    }
}

void BM_LowerParseAndBuild(benchmark::State& state, Sheet sheet) {
    const std::string* text = sheetOrSkip(sheet, state);
    if (text == nullptr) return;
    std::size_t values = 0;
    for (auto _ : state) {
        lower::ParsedRules parsed = lower::parseStyleSheet(*text);
        values = 0;
        buildEverything(parsed.rules, values);
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
    state.counters["top-level values"] = static_cast<double>(values);
}
CSSFILTER_BENCHMARK_SHEETS(BM_LowerParseAndBuild);

// The text the filter gets after the lowering.
std::string filterTextOf(const std::string& lowered) {
    for (char c : lowered)
        if (static_cast<unsigned char>(c) >= 0x80) return "\xEF\xBB\xBF" + lowered;
    return lowered;
}

void BM_ImportLowered(benchmark::State& state, Sheet sheet) {
    const std::string* text = sheetOrSkip(sheet, state);
    if (text == nullptr) return;
    const std::string lowered = filterTextOf(lower::lowerStyleSheet(*text, screenOptions()).css);
    for (auto _ : state) {
        HGLOBAL block = nullptr;
        const std::uint16_t result = WF_Import(0, 0, lowered.c_str(), &block, 0, 0);
        if (result != 0) {
            state.SkipWithError(("WF_Import returned " + std::to_string(result)).c_str());
            return;
        }
        GlobalFree(block);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * lowered.size()));
}
CSSFILTER_BENCHMARK_SHEETS(BM_ImportLowered);

// bootstrap.css copied 1, 4 and 16 times: the time per byte stays the same.
void BM_LowerDistinctCopies(benchmark::State& state) {
    const std::string* sheet = sheetOrSkip(Sheet::Bootstrap, state);
    if (sheet == nullptr) return;
    runLowering(state, distinctCopies(*sheet, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LowerDistinctCopies)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cssfilter::bench
