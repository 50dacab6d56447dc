// Writes the files bench/compare times: bootstrap.css and bulma.css as they
// are, the corpus concatenated to about 20 MB, and bootstrap.css copied 1, 4
// and 16 times with distinct class names per copy.
//
//   cssfilter_bench_inputs OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_inputs.h"

namespace {

// About 20 MB from the 5 MB corpus.
constexpr int kCorpusPasses = 4;

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%-28s %10zu bytes\n", path.filename().c_str(), text.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace cssfilter::bench;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::string bootstrap = readCorpusFile(kBootstrap);
    const std::string bulma = readCorpusFile(kBulma);
    const std::string corpus = concatenatedCorpus(kCorpusPasses);
    if (bootstrap.empty() || bulma.empty() || corpus.empty()) {
        std::fprintf(stderr, "corpus not found at %s\n", corpusDir().c_str());
        return 1;
    }
    bool ok = writeFile(dir / "bootstrap.css", bootstrap) && writeFile(dir / "bulma.css", bulma) &&
              writeFile(dir / "corpus-20mb.css", corpus);
    for (int copies : {1, 4, 16}) {
        ok = ok && writeFile(dir / ("bootstrap-x" + std::to_string(copies) + ".css"), distinctCopies(bootstrap, copies));
    }
    return ok ? 0 : 1;
}
