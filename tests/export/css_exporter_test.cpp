// The export driver (css_exporter): every export owns its state (its
// factory and arena, style sheet, record copy and sink), so exports on
// several threads at once give each the text that one export alone gives.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "export_runner.h"

namespace cssfilter::test_support {
namespace {

std::vector<StyleFields> manyStyles() {
    std::vector<StyleFields> styles;
    for (int i = 0; i < 100; ++i) {
        StyleFields style;
        const std::string name = "Style " + std::to_string(i);
        style.name.assign(name.begin(), name.end());
        style.kind = i % 2 == 0 ? 1 : 2;
        style.fontWeight = static_cast<std::uint16_t>(i % 3 == 0 ? 700 : 400);
        style.fontSize = static_cast<std::int16_t>(-20 * (8 + i % 10));
        style.parentIndex = static_cast<std::int16_t>(i > 0 ? i % 7 : 0);
        styles.push_back(style);
    }
    return styles;
}

TEST(ExportDriver, ExportsOnSeveralThreadsAtOnceGiveTheSameText) {
    const Bytes host = hostBlockOf(manyStyles());
    const MemoryExport alone = exportToMemory(host);
    ASSERT_EQ(alone.code, 0);
    ASSERT_FALSE(alone.text.empty());
    constexpr int kThreads = 8;
    std::vector<int> differing(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&host, &alone, &differing, t] {
            for (int round = 0; round < 20; ++round) {
                const MemoryExport result = exportToMemory(host);
                if (result.code != alone.code || result.text != alone.text) ++differing[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(differing[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace cssfilter::test_support
