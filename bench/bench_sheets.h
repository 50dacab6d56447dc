// The three style sheets every text benchmark runs on, read once per
// process: bootstrap.css, bulma.css and the whole corpus concatenated.
#pragma once

#include <string>

#include <benchmark/benchmark.h>

namespace cssfilter::bench {

enum class Sheet { Bootstrap, Bulma, Corpus };

// The sheet's text; empty when the corpus is not on this machine.
const std::string& sheetText(Sheet sheet);

// The sheet's text, or skips the benchmark (with a message) and returns
// null when the corpus is missing.
const std::string* sheetOrSkip(Sheet sheet, benchmark::State& state);

}  // namespace cssfilter::bench

// Registers `function` once per sheet, named function/bootstrap and so on.
#define CSSFILTER_BENCHMARK_SHEETS(function)                                             \
    BENCHMARK_CAPTURE(function, bootstrap, ::cssfilter::bench::Sheet::Bootstrap);        \
    BENCHMARK_CAPTURE(function, bulma, ::cssfilter::bench::Sheet::Bulma);                \
    BENCHMARK_CAPTURE(function, corpus, ::cssfilter::bench::Sheet::Corpus)
