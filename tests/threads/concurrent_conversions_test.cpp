// Conversions on many threads at once: sixteen threads import corpus style
// sheets and export their records (to memory and to a file of their own)
// at the same time, over and over, and every result must be the one that
// a single thread gets. Built under ThreadSanitizer in CI, where it also
// shows any conversion state that the threads share.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cssfilter.h"
#include "base/little_endian.h"
#include "support/corpus_files.h"
#include "support/host_block_builder.h"
#include "tools/hostblock/container_wrapper.h"

namespace cssfilter {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kThreads = 16;
constexpr int kRoundsPerThread = 3;

// Small and large sheets of several styles of writing.
const char* const kCorpusFiles[] = {
    "normalize.css/normalize.css",
    "highlight.js/styles/atom-one-dark.css",
    "highlight.js/styles/base16/3024.css",
    "github-markdown-css/github-markdown-dark.css",
    "bootstrap/dist/css/bootstrap-reboot.css",
    "bootstrap/dist/css/bootstrap.css",
};

HANDLE memoryOutput() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

// The first `count` bytes of a block, which the caller still owns.
Bytes blockBytes(HGLOBAL block, std::size_t count) {
    const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
    if (data == nullptr) return {};
    Bytes copy(data, data + count);
    GlobalUnlock(block);
    return copy;
}

// The records an import gives (the block's used bytes), or nothing when it fails.
std::optional<Bytes> importText(const std::string& css) {
    HGLOBAL block = nullptr;
    if (WF_Import(0, 0, css.c_str(), &block, 0, 0) != 0) return std::nullopt;
    Bytes header = blockBytes(block, 12);
    std::optional<Bytes> records;
    if (header.size() == 12) {
        const std::uint32_t used = readU32(header, 0);
        if (used >= 12 && used <= GlobalSize(block)) records = blockBytes(block, used);
    }
    GlobalFree(block);
    return records;
}

// The CSS text of a memory export, with the byte count it reported.
std::optional<std::string> exportToMemory(const test_support::GlobalBlock& host) {
    HGLOBAL text = nullptr;
    std::uint32_t written = 0;
    if (WF_Export(host.handle(), memoryOutput(), &text, nullptr, &written) != 0) return std::nullopt;
    const Bytes bytes = blockBytes(text, written);
    GlobalFree(text);
    return std::string(bytes.begin(), bytes.end());
}

// The CSS text of an export into `file`, written from its start.
std::optional<std::string> exportToFile(const test_support::GlobalBlock& host, std::FILE* file) {
    const int fd = ::fileno(file);
    if (::lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
    std::uint32_t written = 0;
    const auto handle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
    if (WF_Export(host.handle(), handle, nullptr, nullptr, &written) != 0) return std::nullopt;
    std::string text(written, '\0');
    if (::pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return std::nullopt;
    return text;
}

// What one corpus file converts to, computed on one thread.
struct Expected {
    std::string name;
    std::string css;
    Bytes records;
    Bytes container;  // the records in the container that export reads
    std::string exported;
};

std::vector<Expected> expectedResults() {
    std::vector<Expected> results;
    for (const char* file : kCorpusFiles) {
        Expected expected{file, cssfilter_test::readCorpusFile(file), {}, {}, {}};
        if (expected.css.empty()) continue;
        std::optional<Bytes> records = importText(expected.css);
        if (!records) continue;
        expected.records = *records;
        expected.container = hostblock::wrapImporterBlock(expected.records);
        const test_support::GlobalBlock host(expected.container);
        std::optional<std::string> exported = exportToMemory(host);
        if (!exported) continue;
        expected.exported = *exported;
        results.push_back(std::move(expected));
    }
    return results;
}

// Every result of one thread's rounds that differs from the expected one.
std::vector<std::string> convertAll(const std::vector<Expected>& expected, int thread) {
    std::vector<std::string> differences;
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return {"thread " + std::to_string(thread) + ": no temporary file"};
    for (int round = 0; round < kRoundsPerThread; ++round) {
        // Each thread starts at another file, so that different sheets overlap.
        for (std::size_t n = 0; n < expected.size(); ++n) {
            const Expected& e = expected[(n + static_cast<std::size_t>(thread)) % expected.size()];
            if (importText(e.css) != e.records) differences.push_back(e.name + ": import");
            const test_support::GlobalBlock host(e.container);
            if (exportToMemory(host) != e.exported) differences.push_back(e.name + ": export to memory");
            if (exportToFile(host, file) != e.exported) differences.push_back(e.name + ": export to a file");
        }
    }
    std::fclose(file);
    return differences;
}

// Enabled once every conversion owns all of its state.
TEST(ConcurrentConversions, SixteenThreadsGetWhatOneThreadGets) {
    const std::vector<Expected> expected = expectedResults();
    if (expected.empty()) GTEST_SKIP() << "no corpus file on this machine under " << cssfilter_test::corpusDir();

    std::vector<std::vector<std::string>> differences(kThreads);
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // All start together, for as much overlap as possible.
            waiting.fetch_sub(1);
            while (waiting.load() > 0) std::this_thread::yield();
            differences[static_cast<std::size_t>(t)] = convertAll(expected, t);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (const std::string& difference : differences[static_cast<std::size_t>(t)]) {
            ADD_FAILURE() << "thread " << t << ", " << difference;
        }
    }
}

}  // namespace
}  // namespace cssfilter
