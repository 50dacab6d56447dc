// The export driver (css_exporter): every export owns its state (its
// factory and arena, style sheet, record copy and sink), so exports on
// several threads at once give each the text that one export alone gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_runner.h"
#include "support/concurrent_runs.h"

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
    ASSERT_EQ(exportToMemory(host).code, 0);
    // A failed export gives no text, and this one gives some.
    ASSERT_FALSE(exportToMemory(host).text.empty());
    EXPECT_EQ(differencesOnThreads(8, 20, [&host] { return exportToMemory(host).text; }), std::vector<int>(8, 0));
}

}  // namespace
}  // namespace cssfilter::test_support
