// The two conversions through the exports, as a host calls them: import of
// the three sheets and of distinct copies of bootstrap.css, export of the
// containers made from those imports and of generated style sets.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench_inputs.h"
#include "bench_sheets.h"
#include "cssfilter.h"
#include "host_styles.h"

namespace cssfilter::bench {
namespace {

// One WF_Import; the block's bytes, or an empty vector on failure.
Bytes importOnce(const std::string& text, std::uint16_t& result) {
    HGLOBAL block = nullptr;
    result = WF_Import(0, 0, text.c_str(), &block, 0, 0);
    if (result != 0) return {};
    Bytes bytes = globalBlockBytes(block);
    GlobalFree(block);
    return bytes;
}

void runImport(benchmark::State& state, const std::string& text) {
    std::uint16_t result = 0;
    const Bytes first = importOnce(text, result);
    if (result != 0) {
        state.SkipWithError(("WF_Import returned " + std::to_string(result)).c_str());
        return;
    }
    for (auto _ : state) {
        HGLOBAL block = nullptr;
        benchmark::DoNotOptimize(WF_Import(0, 0, text.c_str(), &block, 0, 0));
        GlobalFree(block);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["records"] = importerRecordCount(first);
    state.counters["records/s"] = benchmark::Counter(importerRecordCount(first),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Import(benchmark::State& state, Sheet sheet) {
    if (const std::string* text = sheetOrSkip(sheet, state)) runImport(state, *text);
}
CSSFILTER_BENCHMARK_SHEETS(BM_Import);

// bootstrap.css copied 1, 4 and 16 times, every class name distinct per copy.
void BM_ImportDistinctCopies(benchmark::State& state) {
    const std::string* sheet = sheetOrSkip(Sheet::Bootstrap, state);
    if (sheet == nullptr) return;
    const std::string text = distinctCopies(*sheet, static_cast<int>(state.range(0)));
    runImport(state, text);
}
BENCHMARK(BM_ImportDistinctCopies)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// Where an export writes: a scratch file, rewritten from its start by
// every export (WF_Export cuts the file at its position), or a memory block.
class ExportTarget {
public:
    explicit ExportTarget(bool toMemory) {
        if (toMemory) return;
        char path[] = "/tmp/cssfilter-bench-XXXXXX";
        fd_ = ::mkstemp(path);
        if (fd_ >= 0) ::unlink(path);
    }
    ExportTarget(const ExportTarget&) = delete;
    ExportTarget& operator=(const ExportTarget&) = delete;
    ~ExportTarget() {
        if (fd_ >= 0) ::close(fd_);
    }

    std::uint16_t run(HGLOBAL host, std::uint32_t& written) {
        HGLOBAL out = nullptr;
        if (fd_ >= 0) ::lseek(fd_, 0, SEEK_SET);
        const HANDLE file = fd_ >= 0 ? reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd_)) : INVALID_HANDLE_VALUE;
        const std::uint16_t result = WF_Export(host, file, &out, nullptr, &written);
        if (out != nullptr) GlobalFree(out);
        return result;
    }

    // The text of the last export.
    std::string lastText(std::uint32_t written) const {
        std::string text(written, '\0');
        if (fd_ < 0 || ::pread(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return {};
        return text;
    }

private:
    int fd_ = -1;
};

void runExport(benchmark::State& state, const Bytes& container, bool toMemory = false) {
    HGLOBAL host = toGlobalBlock(container);
    ExportTarget target(toMemory);
    std::uint32_t written = 0;
    const std::uint16_t result = target.run(host, written);
    if (result != 0) {
        GlobalFree(host);
        state.SkipWithError(("WF_Export returned " + std::to_string(result)).c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(target.run(host, written));
    GlobalFree(host);

    // Every rule ends with a line of its own "}".
    std::size_t styles = 0;
    const std::string text = target.lastText(written);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) styles += text[i] == '\n' && text[i + 1] == '}';
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
    if (!toMemory) {
        state.counters["styles"] = static_cast<double>(styles);
        state.counters["styles/s"] = benchmark::Counter(static_cast<double>(styles),
                                                        benchmark::Counter::kIsIterationInvariantRate);
    }
}

// The container made from this sheet's import, built once per process.
const Bytes* importedContainer(Sheet sheet, benchmark::State& state) {
    static std::map<Sheet, std::pair<std::uint16_t, Bytes>> made;
    const std::string* text = sheetOrSkip(sheet, state);
    if (text == nullptr) return nullptr;
    auto it = made.find(sheet);
    if (it == made.end()) {
        std::uint16_t result = 0;
        Bytes block = importOnce(*text, result);
        it = made.emplace(sheet, std::make_pair(result, result == 0 ? exportContainerOfImport(block) : Bytes{})).first;
    }
    if (it->second.first != 0) {
        state.SkipWithError(("WF_Import returned " + std::to_string(it->second.first)).c_str());
        return nullptr;
    }
    return &it->second.second;
}

void BM_ExportOfImport(benchmark::State& state, Sheet sheet) {
    if (const Bytes* container = importedContainer(sheet, state)) runExport(state, *container);
}
CSSFILTER_BENCHMARK_SHEETS(BM_ExportOfImport);

// The same into a memory block, which grows by one reallocation per flush.
void BM_ExportOfImportToMemory(benchmark::State& state, Sheet sheet) {
    if (const Bytes* container = importedContainer(sheet, state)) runExport(state, *container, true);
}
CSSFILTER_BENCHMARK_SHEETS(BM_ExportOfImportToMemory);

// Per record, a chained export (every style based on an earlier one, far
// back past record 32767) should cost what an export of independent styles
// costs.
void BM_ExportGenerated(benchmark::State& state, bool chained) {
    const Bytes container = generatedStyles(static_cast<std::size_t>(state.range(0)), chained);
    runExport(state, container);
}
BENCHMARK_CAPTURE(BM_ExportGenerated, chained, true)->Arg(4096)->Arg(65535)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportGenerated, independent, false)->Arg(4096)->Arg(65535)->Unit(benchmark::kMillisecond);

// The same into a memory block: one reallocation to the exact text length
// per flush of 6000 bytes or more.
void BM_ExportGeneratedToMemory(benchmark::State& state) {
    const Bytes container = generatedStyles(static_cast<std::size_t>(state.range(0)), true);
    runExport(state, container, true);
}
BENCHMARK(BM_ExportGeneratedToMemory)->Arg(4096)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cssfilter::bench
