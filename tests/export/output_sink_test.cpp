// The output of an export: memory blocks and files, the flush points of the
// 8000-byte buffer, rules longer than its room, and what every failure
// leaves behind (no stored block or count, no leaked block, host unlocked).
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_runner.h"

namespace cssfilter::test_support {
namespace {

using ExportOutputTest = ExportTest;

// A character style whose rule is exactly `length` bytes: the name, then
// " {", "\r\n\tfont-weight: bold;" and "\r\n}\r\n" (28 bytes).
StyleFields ruleOfLength(std::size_t length, char16_t letter = u'n') {
    StyleFields style;
    // The length must be at least 28: the subtraction is unsigned, and a smaller length would wrap
    // to a huge size. 40 gives a name of 12 letters, and the shortest used here, 30, leaves two.
    style.name = std::u16string(length - 28, letter);
    style.kind = 2;
    style.fontWeight = 700;
    style.charMask = 0x4;
    return style;
}

std::string expectedText(const std::vector<StyleFields>& styles) {
    std::string text;
    for (const StyleFields& style : styles) {
        text += ruleText(std::string(style.name.begin(), style.name.end()), {"font-weight: bold"});
    }
    return text;
}

// Together 40 + 50 = 90 bytes of text, the figure behind the 90 and 91 checked below. Different
// letters and lengths make swapped rules show.
const std::vector<StyleFields> kTwoStyles = {ruleOfLength(40), ruleOfLength(50, u'm')};

// ---- memory output -------------------------------------------------------------

TEST_F(ExportOutputTest, MemoryBlockHoldsTextAndOneZeroByte) {
    const MemoryExport result = exportToMemory(hostBlockOf(kTwoStyles));
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(result.text, expectedText(kTwoStyles));
    EXPECT_EQ(result.blockSize, 91u);
    EXPECT_TRUE(result.endsWithZero);
    EXPECT_EQ(result.bytesWritten, 90u);
    EXPECT_EQ(result.hostLocks, 0u);
}

TEST_F(ExportOutputTest, MemoryOutputWithoutByteCount) {
    const MemoryExport result = exportToMemory(hostBlockOf(kTwoStyles), false);
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(result.text, expectedText(kTwoStyles));
}

TEST_F(ExportOutputTest, ReturnedBlockIsUnlockedAndMovable) {
    GlobalBlock host(hostBlockOf(kTwoStyles));
    HGLOBAL out = nullptr;
    // The out pointer receives a handle that the caller now owns: it comes without a lock and is
    // released with GlobalFree, which returns null on success.
    ASSERT_EQ(WF_Export(host.handle(), memoryOutput(), &out, nullptr, nullptr), 0);
    EXPECT_EQ(platform_testing::globalLockCount(out), 0u);
    EXPECT_EQ(GlobalSize(out), 91u);
    EXPECT_EQ(GlobalFree(out), nullptr);
}

TEST_F(ExportOutputTest, NullOutBlockIsOutputFailure) {
    GlobalBlock host(hostBlockOf(kTwoStyles));
    std::uint32_t count = kUntouchedCount;
    EXPECT_EQ(WF_Export(host.handle(), memoryOutput(), nullptr, nullptr, &count), 5);
    EXPECT_EQ(count, kUntouchedCount);
    EXPECT_EQ(platform_testing::globalLockCount(host.handle()), 0u);
}

// A constant at namespace scope normally ends up in read-only memory, so storing a handle through
// its address faults. The test below depends on that placement.
const HGLOBAL kReadOnlyHandle = nullptr;

TEST_F(ExportOutputTest, UnwritableOutBlockIsOutputFailure) {
    GlobalBlock host(hostBlockOf(kTwoStyles));
    auto* readOnly = const_cast<HGLOBAL*>(&kReadOnlyHandle);
    EXPECT_EQ(WF_Export(host.handle(), memoryOutput(), readOnly, nullptr, nullptr), 5);
}

TEST_F(ExportOutputTest, UnwritableByteCountIsNotStored) {
    static const std::uint32_t readOnlyCount = 7;
    GlobalBlock host(hostBlockOf(kTwoStyles));
    HGLOBAL out = untouchedHandle();
    // A count that cannot be stored does not fail the export, unlike a handle that cannot be
    // stored: the code stays 0 and the block is handed over, so it still has to be freed here.
    EXPECT_EQ(WF_Export(host.handle(), memoryOutput(), &out, nullptr, const_cast<std::uint32_t*>(&readOnlyCount)), 0);
    EXPECT_NE(out, untouchedHandle());
    GlobalFree(out);
}

// The host record is optional and not used, readable or not.
TEST_F(ExportOutputTest, HostRecordIsNotNeeded) {
    GlobalBlock host(hostBlockOf(kTwoStyles));
    const std::vector<std::uint8_t> record(426, 0xAB);
    // Three pointers are tried: a readable record, null, and address 16, which is not mapped on
    // usual platforms and would fault if it were read.
    for (const void* hostRecord : {static_cast<const void*>(record.data()), static_cast<const void*>(nullptr),
                                   reinterpret_cast<const void*>(static_cast<std::intptr_t>(16))}) {
        HGLOBAL out = untouchedHandle();
        EXPECT_EQ(WF_Export(host.handle(), memoryOutput(), &out, hostRecord, nullptr), 0);
        GlobalFree(out);
    }
}

// ---- file output ------------------------------------------------------------------

TEST_F(ExportOutputTest, FileReceivesTheText) {
    const FileExport result = exportToFile(hostBlockOf(kTwoStyles));
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(result.contents, expectedText(kTwoStyles));
    EXPECT_EQ(result.bytesWritten, 90u);
    EXPECT_EQ(result.hostLocks, 0u);
}

TEST_F(ExportOutputTest, FileIsCutAtItsPositionAndTheTextFollows) {
    // Of 500 bytes the first 123 stay, the other 377 are cut, and 90 bytes of text follow, 213 in
    // all. The reported count covers the text alone, not the 123 bytes kept.
    const FileExport result = exportToFile(hostBlockOf(kTwoStyles), std::string(500, 'x'), 123);
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(result.contents, std::string(123, 'x') + expectedText(kTwoStyles));
    EXPECT_EQ(result.bytesWritten, 90u);
}

// An appending handle writes at the file's end whatever its position: the
// text comes after what the file holds, none of which is cut.
TEST_F(ExportOutputTest, AppendingFileKeepsWhatItHoldsAndTheTextFollows) {
    TempFile file;
    file.write("kept before the export\n");
    // With the position at 0, a cut at the position would empty the file, so this seek makes a
    // wrong cut visible in the contents.
    file.seek(0);
    const int flags = ::fcntl(file.descriptor(), F_GETFL);
    ASSERT_EQ(::fcntl(file.descriptor(), F_SETFL, flags | O_APPEND), 0);
    GlobalBlock host(hostBlockOf(kTwoStyles));
    std::uint32_t count = 0;
    ASSERT_EQ(WF_Export(host.handle(), file.handle(), nullptr, nullptr, &count), 0);
    EXPECT_EQ(file.contents(), "kept before the export\n" + expectedText(kTwoStyles));
    EXPECT_EQ(count, 90u);
}

TEST_F(ExportOutputTest, FileWithoutByteCount) {
    GlobalBlock host(hostBlockOf(kTwoStyles));
    TempFile file;
    EXPECT_EQ(WF_Export(host.handle(), file.handle(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(file.contents(), expectedText(kTwoStyles));
}

TEST_F(ExportOutputTest, FailingSetEndOfFileLeavesTheFile) {
    // File operations are counted from the cut: with none allowed to succeed, setting the end of
    // the file at position 4 fails and all ten characters remain. Nothing is written after that.
    platform_testing::failFileOutputAfter(0);
    const FileExport result = exportToFile(hostBlockOf(kTwoStyles), "0123456789", 4);
    EXPECT_EQ(result.code, 5);
    EXPECT_EQ(result.contents, "0123456789");
    EXPECT_EQ(result.bytesWritten, kUntouchedCount);
    EXPECT_EQ(result.hostLocks, 0u);
}

TEST_F(ExportOutputTest, FailingWriteLeavesTheCutFile) {
    // One success is used up by the cut to 4 bytes, so the first write is what fails. The cut is
    // not undone: the old tail is gone and no text has taken its place.
    platform_testing::failFileOutputAfter(1);
    const FileExport result = exportToFile(hostBlockOf(kTwoStyles), "0123456789", 4);
    EXPECT_EQ(result.code, 5);
    EXPECT_EQ(result.contents, "0123");
    EXPECT_EQ(result.bytesWritten, kUntouchedCount);
    EXPECT_EQ(result.hostLocks, 0u);
}

// A pipe has no position to cut the file at.
TEST_F(ExportOutputTest, OutputThatCannotBeCutIsOutputFailure) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    GlobalBlock host(hostBlockOf(kTwoStyles));
    std::uint32_t count = kUntouchedCount;
    EXPECT_EQ(WF_Export(host.handle(), reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(ends[1])), nullptr,
                        nullptr, &count),
              5);
    EXPECT_EQ(count, kUntouchedCount);
    ::close(ends[0]);
    ::close(ends[1]);
}

// ---- flush points -------------------------------------------------------------------

TEST_F(ExportOutputTest, SmallOutputIsWrittenOnce) {
    EXPECT_EQ(fileWriteSizes(hostBlockOf(kTwoStyles)), std::vector<std::size_t>{90});
}

// Six rules of 1000 bytes reach 6000 exactly: the sixth is flushed with them.
TEST_F(ExportOutputTest, RuleReachingTheThresholdIsFlushedAtOnce) {
    // The seventh rule of 1000 and the one of 300 make 1300 bytes, too few for a flush of their
    // own, so they leave with the final write.
    std::vector<StyleFields> styles(7, ruleOfLength(1000));
    styles.push_back(ruleOfLength(300));
    EXPECT_EQ(fileWriteSizes(hostBlockOf(styles)), (std::vector<std::size_t>{6000, 1300}));
}

TEST_F(ExportOutputTest, RuleStayingBelowTheThresholdIsNotFlushed) {
    std::vector<StyleFields> styles(5, ruleOfLength(1000));
    styles.push_back(ruleOfLength(999));                 // 5999 pending
    styles.push_back(ruleOfLength(100));                 // 6099: flushed
    styles.insert(styles.end(), 2, ruleOfLength(100));   // 200 more at the end
    const Bytes host = hostBlockOf(styles);
    EXPECT_EQ(fileWriteSizes(host), (std::vector<std::size_t>{6099, 200}));
    EXPECT_EQ(exportToFile(host).contents, expectedText(styles));
}

TEST_F(ExportOutputTest, EveryFlushTakesEverythingPending) {
    std::vector<StyleFields> styles;
    // Lengths run from 400 to 1473, below the 2000 bytes between the threshold and the buffer's
    // end, so a rule fits whenever fewer than 6000 bytes are pending and none is cut into pieces.
    for (int i = 0; i < 30; ++i) styles.push_back(ruleOfLength(static_cast<std::size_t>(400 + 37 * i)));
    const Bytes host = hostBlockOf(styles);
    // Expected flush points, computed from the rule lengths.
    std::vector<std::size_t> expected;
    std::size_t pending = 0;
    for (int i = 0; i < 30; ++i) {
        pending += static_cast<std::size_t>(400 + 37 * i);
        // The test comes after the whole rule is added, so a flush ends at a rule's end. The first
        // eleven rules add up to 6435 and go out together; the later writes are 6426, 6951, 6810
        // and a rest of 1473.
        if (pending >= 6000) {
            expected.push_back(pending);
            pending = 0;
        }
    }
    if (pending != 0) expected.push_back(pending);
    EXPECT_EQ(fileWriteSizes(host), expected);
    const FileExport file = exportToFile(host);
    EXPECT_EQ(file.contents, expectedText(styles));
    const MemoryExport memory = exportToMemory(host);
    EXPECT_EQ(memory.text, file.contents);
    EXPECT_EQ(memory.bytesWritten, file.contents.size());
}

// ---- rules longer than the room above the threshold ----------------------------------

struct LongRuleCase {
    const char* name;
    std::vector<std::size_t> ruleLengths;
    // Sizes of the successive file writes; their sum equals the sum of ruleLengths, since cutting
    // a rule adds and drops no bytes.
    std::vector<std::size_t> writes;
};

void PrintTo(const LongRuleCase& c, std::ostream* os) { *os << c.name; }

// ExportTest is already a test fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LongRule : public ExportTest, public ::testing::WithParamInterface<LongRuleCase> {};

TEST_P(LongRule, GivesTheSameBytes) {
    std::vector<StyleFields> styles;
    char16_t letter = u'a';
    for (std::size_t length : GetParam().ruleLengths) styles.push_back(ruleOfLength(length, letter++));
    const Bytes host = hostBlockOf(styles);
    const std::string expected = expectedText(styles);

    const FileExport file = exportToFile(host);
    ASSERT_EQ(file.code, 0);
    EXPECT_EQ(file.contents, expected);
    EXPECT_EQ(file.bytesWritten, expected.size());
    const MemoryExport memory = exportToMemory(host);
    ASSERT_EQ(memory.code, 0);
    EXPECT_EQ(memory.text, expected);
    EXPECT_EQ(memory.blockSize, expected.size() + 1);
    EXPECT_EQ(fileWriteSizes(host), GetParam().writes);
}

// The threshold is looked at when a rule ends, while a full buffer is delivered at once. A rule of
// 20000 thus gives two writes of 8000, and its last 4000 bytes, being below 6000, wait for the
// final write.
const LongRuleCase kLongRuleCases[] = {
    // 5999 pending, then 3000 more: the buffer is delivered full, the rest later.
    {"AboveTheRoom", {1000, 1000, 1000, 1000, 1000, 999, 3000}, {8000, 999}},
    // 5999 + 2001 fill the buffer exactly: one flush of 8000.
    {"FillingTheBufferExactly", {1000, 1000, 1000, 1000, 1000, 999, 2001, 100}, {8000, 100}},
    {"OneLongRule", {20000}, {8000, 8000, 4000}},
    {"LongRuleThenShort", {9000, 50}, {8000, 1050}},
    // After a piece the rule ends at 7000 pending: flushed at its end.
    {"LongRuleEndingAboveThreshold", {15000, 30}, {8000, 7000, 30}},
    {"LongRuleEndingAtBufferEnd", {16000}, {8000, 8000}},
    // The rest of a rule cut into pieces stays pending with what follows.
    {"ShortLongShort", {100, 2500, 5500, 40}, {8000, 140}},
};

INSTANTIATE_TEST_SUITE_P(Export, LongRule, ::testing::ValuesIn(kLongRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- failures leave nothing behind ------------------------------------------------------

// Global-memory calls of a memory export: lock the host, allocate the
// output, then per flush one reallocation and one lock.
TEST_F(ExportOutputTest, EveryGlobalMemoryFailureIsReportedAndCleanedUp) {
    std::vector<StyleFields> styles(13, ruleOfLength(1000));  // flushes of 6000, 6000 and 1000
    const Bytes host = hostBlockOf(styles);
    GlobalBlock block(host);
    // Counted after the host block exists, so an unchanged number at the end of a round means that
    // the output block was released.
    const std::size_t live = platform_testing::liveGlobalBlocks();
    // The index is the number of calls that succeed. The host lock gives 1, the allocation and the
    // two calls of each of three flushes give 3, and with 1 + 1 + 6 = 8 successes nothing is left
    // to fail.
    const std::uint16_t expectedCodes[] = {1, 3, 3, 3, 3, 3, 3, 3, 0};
    for (long successes = 0; successes < 9; ++successes) {
        HGLOBAL out = untouchedHandle();
        std::uint32_t count = kUntouchedCount;
        platform_testing::failGlobalMemoryAfter(successes);
        const std::uint16_t code = WF_Export(block.handle(), memoryOutput(), &out, nullptr, &count);
        // The injected failure is switched off before the block is read and freed, so it hits
        // calls of the export alone.
        platform_testing::resetGlobalMemoryFailures();
        EXPECT_EQ(code, expectedCodes[successes]) << successes;
        EXPECT_EQ(platform_testing::globalLockCount(block.handle()), 0u);
        if (code == 0) {
            EXPECT_EQ(count, 13000u);
            EXPECT_EQ(globalBlockBytes(out).size(), 13001u);
            GlobalFree(out);
        } else {
            EXPECT_EQ(out, untouchedHandle()) << successes;
            EXPECT_EQ(count, kUntouchedCount) << successes;
        }
        EXPECT_EQ(platform_testing::liveGlobalBlocks(), live) << successes;
    }
}

TEST_F(ExportOutputTest, LockFailures) {
    GlobalBlock block(hostBlockOf(kTwoStyles));
    // Here locks alone are counted, so one success covers the host and the next lock, that of the
    // output block in its first flush, fails.
    const long successes[] = {0, 1};
    const std::uint16_t codes[] = {1, 3};  // the host block, then the output block
    for (int i = 0; i < 2; ++i) {
        HGLOBAL out = untouchedHandle();
        platform_testing::failGlobalLockAfter(successes[i]);
        EXPECT_EQ(WF_Export(block.handle(), memoryOutput(), &out, nullptr, nullptr), codes[i]);
        platform_testing::resetGlobalMemoryFailures();
        EXPECT_EQ(out, untouchedHandle());
        EXPECT_EQ(platform_testing::globalLockCount(block.handle()), 0u);
    }
}

TEST_F(ExportOutputTest, HostLockedByTheCallerStaysLockedOnce) {
    GlobalBlock block(hostBlockOf(kTwoStyles));
    ASSERT_NE(GlobalLock(block.handle()), nullptr);
    HGLOBAL out = untouchedHandle();
    EXPECT_EQ(WF_Export(block.handle(), memoryOutput(), &out, nullptr, nullptr), 0);
    // The export takes a lock of its own and must give back exactly that one. A count of 0 would
    // mean it had released the caller's lock, 2 that it had kept its own.
    EXPECT_EQ(platform_testing::globalLockCount(block.handle()), 1u);
    GlobalUnlock(block.handle());
    GlobalFree(out);
}

// Failing the n-th write: the file holds exactly the earlier flushes.
TEST_F(ExportOutputTest, FailingLaterWriteKeepsEarlierFlushes) {
    std::vector<StyleFields> styles(13, ruleOfLength(1000));
    const Bytes host = hostBlockOf(styles);
    const std::string text = expectedText(styles);
    // Thirteen rules of 1000 give writes of 6000, 6000 and 1000, so when the first, second or
    // third fails the file already has 0, 6000 or 12000 bytes of text.
    const std::size_t kept[] = {0, 6000, 12000};
    for (long writes = 0; writes < 3; ++writes) {
        // The added 1 pays for the cut at position 5, which comes before the writes and keeps the
        // five bytes of the old contents.
        platform_testing::failFileOutputAfter(1 + writes);
        const FileExport result = exportToFile(host, "head:", 5);
        platform_testing::resetFileOutputFailures();
        EXPECT_EQ(result.code, 5);
        EXPECT_EQ(result.contents, "head:" + text.substr(0, kept[writes]));
        EXPECT_EQ(result.bytesWritten, kUntouchedCount);
        EXPECT_EQ(result.hostLocks, 0u);
    }
}

TEST_F(ExportOutputTest, FailureAfterFlushesInMemoryFreesTheBlock) {
    std::vector<StyleFields> styles(13, ruleOfLength(1000));
    GlobalBlock block(hostBlockOf(styles));
    HGLOBAL out = untouchedHandle();
    platform_testing::failGlobalMemoryAfter(4);  // host lock, alloc, first flush; the second fails
    EXPECT_EQ(WF_Export(block.handle(), memoryOutput(), &out, nullptr, nullptr), 3);
    platform_testing::resetGlobalMemoryFailures();
    EXPECT_EQ(out, untouchedHandle());
}

}  // namespace
}  // namespace cssfilter::test_support
