// Keyword lookups and colour parsing, over mixes of hits and misses like
// those the reader meets.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "reader/keywords.h"
#include "values/colors.h"

namespace cssfilter::bench {
namespace {

// Every property name, in the letter cases style sheets use, and names the
// table does not know.
std::vector<std::string> propertyNames() {
    std::vector<std::string> names;
    // Property ids start at 0 and end one below kPropertyCount, unlike the value ids further down.
    // Each id gives two names, so the list holds 2 * kPropertyCount + 10 entries with the unknown
    // ones.
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const std::string name = propertyName(id);
        names.push_back(name);
        std::string upper = name;
        // Only the letters a to z move, by 32, so hyphens stay: "font-size" becomes "FONT-SIZE".
        for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        names.push_back(upper);
    }
    for (const char* unknown : {"transition", "box-shadow", "-webkit-appearance", "user-select", "flex", "gap",
                                "transform", "animation-name", "grid-template-columns", "--bs-gutter-x"}) {
        names.push_back(unknown);
    }
    return names;
}

// Value ids run from 1 up to and including kValueKeywordCount, so the loop starts at 1 and tests
// with <=. Starting at 0 or stopping one short would ask for an id outside that range or miss the
// last keyword.
std::vector<std::string> valueWords() {
    std::vector<std::string> words;
    for (std::int16_t id = 1; id <= kValueKeywordCount; ++id) words.push_back(valueKeyword(id));
    for (const char* other : {"10px", "1.5em", "#fff", "Arial", "BOLD", "var(--bs-body-color)", "0", "100%",
                              "sans-serif", "rgba(0,0,0,0.5)"}) {
        words.push_back(other);
    }
    return words;
}

void BM_PropertyId(benchmark::State& state) {
    // Built before the timed loop, so that making the strings does not count towards the lookups.
    const std::vector<std::string> names = propertyNames();
    for (auto _ : state) {
        for (const std::string& name : names) benchmark::DoNotOptimize(propertyId(name));
    }
    // An item is one lookup, not one pass over the list: 3 iterations over 200 names count as 600,
    // and the rate stays comparable when the list grows.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_PropertyId);

void BM_ValueId(benchmark::State& state) {
    const std::vector<std::string> words = valueWords();
    for (auto _ : state) {
        for (const std::string& word : words) benchmark::DoNotOptimize(valueId(word));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words.size()));
}
BENCHMARK(BM_ValueId);

// The size is written out and has to follow the list: a longer list does not compile, while a
// shorter one would leave empty texts at the end that are timed too.
constexpr std::array<std::string_view, 14> kColorTexts = {
    "#fff",          "#0d6efd",      "red",           "cornflowerblue", "rgb(13,110,253)", "rgba(0,0,0,0.175)",
    "rgb(100%,50%,0%)", "transparent", "windowtext",  "RGB(1,2,3)",      "#ABCDEF ",        "inherit",
    "currentcolor",  "var(--bs-blue)"};

void BM_IsColor(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view text : kColorTexts) benchmark::DoNotOptimize(isColor(text));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kColorTexts.size()));
}
BENCHMARK(BM_IsColor);

// Takes the same texts as BM_IsColor and counts items the same way, so the two rates can be set
// side by side.
void BM_ParseColor(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view text : kColorTexts) benchmark::DoNotOptimize(parseColor(text));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kColorTexts.size()));
}
BENCHMARK(BM_ParseColor);

}  // namespace
}  // namespace cssfilter::bench
