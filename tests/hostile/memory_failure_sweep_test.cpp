// Global memory failing at every point of a conversion in turn: after 0, 1,
// 2, ... successful allocations and locks. Each call either fails with the
// code for its stage or gives exactly what the undisturbed call gives, and
// no global block outlives it.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/harness.h"
#include "platform/test_hooks.h"

namespace cssfilter {
namespace {

// Large enough that the importer flushes its staging buffer and the
// exporter its output buffer several times.
std::string largeSheet() {
    std::string text;
    for (int i = 0; i < 400; ++i) {
        text += "h" + std::to_string(i) + ", td" + std::to_string(i) +
                " { font-family: Arial; margin: 1pt 2pt; border-left-width: 1pt; border-left-style: solid;"
                " color: #123456; width: 50% }\n";
    }
    return text;
}

TEST(MemoryFailureSweep, ImportFailsWithThreeOrGivesTheSameBlock) {
    const std::string text = largeSheet();
    const fuzzing::ImportOutcome undisturbed = fuzzing::importText(text.c_str());
    ASSERT_EQ(undisturbed.code, 0);
    const std::size_t liveBefore = platform_testing::liveGlobalBlocks();
    bool succeeded = false;
    int failures = 0;
    for (long successes = 0; !succeeded && successes < 200; ++successes) {
        const fuzzing::ImportOutcome outcome = fuzzing::importText(text.c_str(), successes);
        ASSERT_EQ(platform_testing::liveGlobalBlocks(), liveBefore) << successes;
        if (outcome.code == 3) {
            EXPECT_FALSE(outcome.stored) << successes;
            ++failures;
            continue;
        }
        ASSERT_EQ(outcome.code, 0) << successes;
        EXPECT_EQ(outcome.block, undisturbed.block) << successes;
        succeeded = true;
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GE(failures, 3);  // several flushes, each a reallocation and a lock
}

TEST(MemoryFailureSweep, ExportFailsWithOneOrThreeOrGivesTheSameText) {
    const fuzzing::ImportOutcome imported = fuzzing::importText(largeSheet().c_str());
    ASSERT_EQ(imported.code, 0);
    const fuzzing::ImportedRecords records = fuzzing::recordsOfImporterBlock(imported.block);
    const fuzzing::Bytes host = fuzzing::wrapRecords(records.bytes, records.count);
    for (fuzzing::Output output : {fuzzing::Output::Memory, fuzzing::Output::File}) {
        fuzzing::ExportRequest request;
        request.output = output;
        const fuzzing::ExportOutcome undisturbed = fuzzing::exportHostData(host, request);
        ASSERT_EQ(undisturbed.code, 0);
        ASSERT_GT(undisturbed.text.size(), 20000u);
        bool succeeded = false;
        int failures = 0;
        for (long successes = 0; !succeeded && successes < 200; ++successes) {
            request.failMemoryAfter = successes;
            const fuzzing::ExportOutcome outcome = fuzzing::exportHostData(host, request);
            EXPECT_EQ(outcome.hostLocks, 0u) << successes;
            if (outcome.code == 1 || outcome.code == 3) {
                // 1: the host block could not be locked; 3: an output block.
                EXPECT_FALSE(outcome.stored) << successes;
                EXPECT_EQ(outcome.bytesWritten, 0xFEEDFACE) << successes;
                ++failures;
                continue;
            }
            ASSERT_EQ(outcome.code, 0) << successes;
            EXPECT_EQ(outcome.text, undisturbed.text) << successes;
            succeeded = true;
        }
        EXPECT_TRUE(succeeded);
        // The host lock; for memory output also the first block and every flush.
        EXPECT_GE(failures, output == fuzzing::Output::Memory ? 4 : 1);
    }
}

}  // namespace
}  // namespace cssfilter
