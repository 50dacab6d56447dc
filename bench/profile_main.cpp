// Runs one stage of the filter over a file a number of times, with nothing
// else in the process, so that a profiler (callgrind, perf) sees only that
// stage:
//
//   cssfilter_profile scan|parse|import|export FILE [REPEAT]
//
// parse builds the style sheet without importing it; export imports the file
// once first and then repeats only the export of its records (to a scratch
// file).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "cssfilter.h"
#include "host_styles.h"
#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"
#include "reader/scanner.h"

namespace {

using namespace cssfilter;

// The file in one buffer of its exact size, so that peak memory shows the
// filter's own use beside one copy of the text.
std::string readFile(const char* path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {};
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return {};
    return text;
}

std::size_t scan(const std::string& text) {
    Scanner scanner;
    scanner.setInput(text);
    scanner.setScanState(ScanState::ReadingPrelude);
    std::size_t tokens = 0;
    do {
        scanner.scanStep();
        ++tokens;
        if (scanner.scanState() == ScanState::BlockDone) scanner.setScanState(ScanState::ReadingPrelude);
    } while (!scanner.atEnd());
    return tokens;
}

std::size_t parse(const std::string& text) {
    Stylesheet sheet;
    parseStyleSheet(std::string_view(text), sheet);
    return sheet.rules().size();
}

bench::Bytes importBlock(const std::string& text) {
    HGLOBAL block = nullptr;
    if (WF_Import(0, 0, text.c_str(), &block, 0, 0) != 0) return {};
    bench::Bytes bytes = bench::globalBlockBytes(block);
    GlobalFree(block);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s scan|parse|import|export FILE [REPEAT]\n", argv[0]);
        return 2;
    }
    const std::string_view stage = argv[1];
    const std::string text = readFile(argv[2]);
    const int repeat = argc > 3 ? std::atoi(argv[3]) : 1;
    if (text.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }

    HGLOBAL host = nullptr;
    int scratch = -1;
    if (stage == "export") {
        const bench::Bytes block = importBlock(text);
        if (block.empty()) {
            std::fprintf(stderr, "import failed\n");
            return 1;
        }
        host = bench::toGlobalBlock(bench::exportContainerOfImport(block));
        char path[] = "/tmp/cssfilter-profile-XXXXXX";
        scratch = ::mkstemp(path);
        ::unlink(path);
    }

    const auto start = std::chrono::steady_clock::now();
    std::size_t result = 0;
    for (int i = 0; i < repeat; ++i) {
        if (stage == "scan") {
            result += scan(text);
        } else if (stage == "parse") {
            result += parse(text);
        } else if (stage == "import") {
            HGLOBAL block = nullptr;
            result += WF_Import(0, 0, text.c_str(), &block, 0, 0);
            GlobalFree(block);
        } else if (stage == "export") {
            ::lseek(scratch, 0, SEEK_SET);
            std::uint32_t written = 0;
            result += WF_Export(host, reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(scratch)), nullptr,
                                nullptr, &written);
        } else {
            std::fprintf(stderr, "unknown stage %s\n", argv[1]);
            return 2;
        }
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%s: %.3f ms per run (result %zu)\n", argv[1], elapsed.count() / repeat, result);
    if (host != nullptr) GlobalFree(host);
    if (scratch >= 0) ::close(scratch);
    return 0;
}
