// Movable global memory: handles, resizing, zero fill, sizes, lock counts,
// forced failures, invalid handles, the guard-page placement and blocks of
// many threads; and large blocks, which grow and shrink by reallocation:
// the contents stay, new bytes are zero when asked to be, and a block grown
// step by step the way the filter grows its output blocks keeps every byte
// written so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/test_hooks.h"
#include "platform/win32.h"

namespace {

constexpr std::uint32_t movableZeroed = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Compares the number of live blocks after each test with the number before it, so a test must
// free all it allocates, and blocks that already existed don't count against it.
class GlobalMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { blocksBefore_ = platform_testing::liveGlobalBlocks(); }
    void TearDown() override {
        // Ends forced failures even when a test left early at an ASSERT, so that the next test can
        // allocate.
        platform_testing::resetGlobalMemoryFailures();
        EXPECT_EQ(platform_testing::liveGlobalBlocks(), blocksBefore_) << "a block was not freed";
    }

    // A count of 0 gives true. The thread test relies on this in its first round, where a block is
    // resized to the size it already has.
    static bool allBytesAre(const void* data, std::size_t count, unsigned char value) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count; ++i) {
            if (bytes[i] != value) return false;
        }
        return true;
    }

private:
    std::size_t blocksBefore_ = 0;
};

TEST_F(GlobalMemoryTest, MovableHandleIsNotTheAddressAndZeroInitHonoured) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 100u);
    void* data = GlobalLock(block);
    ASSERT_NE(data, nullptr);
    // A movable block must be locked to reach its bytes. Keeping handle and address different
    // exposes code that uses the handle as a pointer.
    EXPECT_NE(data, block);
    EXPECT_TRUE(allBytesAre(data, 100, 0));
    EXPECT_EQ(GlobalUnlock(block), 0);
    // Null means the block was freed; on failure the handle itself comes back.
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(GlobalMemoryTest, WithoutZeroInitBytesAreNotZero) {
    // Catches callers that rely on zero bytes they didn't ask for.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(allBytesAre(GlobalLock(block), 64, 0));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(GlobalMemoryTest, GrowingKeepsContentsAndZeroesTheRest) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 10);
    ASSERT_NE(block, nullptr);
    auto* data = static_cast<char*>(GlobalLock(block));
    std::memcpy(data, "0123456789", 10);
    GlobalUnlock(block);

    // The zero flag of this call covers the bytes it adds, 10 to 4999, although the block was
    // first allocated without that flag.
    HGLOBAL grown = GlobalReAlloc(block, 5000, movableZeroed);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GlobalSize(grown), 5000u);
    // Locked again after the resize, because the earlier pointer may no longer be the block's
    // address.
    auto* moved = static_cast<char*>(GlobalLock(grown));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(std::memcmp(moved, "0123456789", 10), 0);
    EXPECT_TRUE(allBytesAre(moved + 10, 4990, 0));
    GlobalUnlock(grown);
    EXPECT_EQ(GlobalFree(grown), nullptr);
}

TEST_F(GlobalMemoryTest, ShrinkingKeepsThePrefix) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 8);
    std::memcpy(GlobalLock(block), "abcdefgh", 8);
    GlobalUnlock(block);
    HGLOBAL shrunk = GlobalReAlloc(block, 3, movableZeroed);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(GlobalSize(shrunk), 3u);
    EXPECT_EQ(std::memcmp(GlobalLock(shrunk), "abc", 3), 0);
    GlobalUnlock(shrunk);
    GlobalFree(shrunk);
}

TEST_F(GlobalMemoryTest, ZeroByteBlocksAreValidAndCanGrow) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 0);
    // An empty block still has a handle, so null remains the sign of a failed allocation.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    HGLOBAL grown = GlobalReAlloc(block, 5, movableZeroed);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GlobalSize(grown), 5u);
    EXPECT_TRUE(allBytesAre(GlobalLock(grown), 5, 0));
    GlobalUnlock(grown);
    GlobalFree(grown);
}

TEST_F(GlobalMemoryTest, LockCountsNestAndUnlockReportsStillLocked) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 4);
    EXPECT_EQ(platform_testing::globalLockCount(block), 0u);
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    EXPECT_EQ(first, second);
    EXPECT_EQ(platform_testing::globalLockCount(block), 2u);
    // The result tells whether the block is still locked: non-zero here with one lock left, and 0
    // when the last lock goes.
    EXPECT_NE(GlobalUnlock(block), 0);
    EXPECT_EQ(platform_testing::globalLockCount(block), 1u);
    EXPECT_EQ(GlobalUnlock(block), 0);
    EXPECT_EQ(platform_testing::globalLockCount(block), 0u);
    EXPECT_EQ(GlobalUnlock(block), 0);  // not locked any more: stays at zero
    EXPECT_EQ(platform_testing::globalLockCount(block), 0u);
    GlobalFree(block);
}

TEST_F(GlobalMemoryTest, ReallocatingALockedBlockKeepsItsLockCount) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 4);
    GlobalLock(block);
    // The block is locked during the resize, so the count has to carry over; the single unlock
    // below then brings it from 1 to 0.
    HGLOBAL grown = GlobalReAlloc(block, 400, movableZeroed);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(platform_testing::globalLockCount(grown), 1u);
    EXPECT_EQ(GlobalUnlock(grown), 0);
    GlobalFree(grown);
}

TEST_F(GlobalMemoryTest, LiveBlocksAreCounted) {
    std::size_t before = platform_testing::liveGlobalBlocks();
    HGLOBAL a = GlobalAlloc(movableZeroed, 1);
    HGLOBAL b = GlobalAlloc(movableZeroed, 1);
    EXPECT_EQ(platform_testing::liveGlobalBlocks(), before + 2);
    GlobalFree(a);
    EXPECT_EQ(platform_testing::liveGlobalBlocks(), before + 1);
    GlobalFree(b);
    EXPECT_EQ(platform_testing::liveGlobalBlocks(), before);
}

TEST_F(GlobalMemoryTest, FailedReallocationLeavesTheOldBlockIntact) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 6);
    // Six bytes are the five characters of "kept!" and their terminator, which the string
    // comparison after the failure needs.
    std::memcpy(GlobalLock(block), "kept!", 6);
    GlobalUnlock(block);

    // With 0 successes allowed, resizing, allocating and locking all fail from the next call on.
    // The handle stays valid throughout and works again after the reset.
    platform_testing::failGlobalMemoryAfter(0);
    EXPECT_EQ(GlobalReAlloc(block, 100000, movableZeroed), nullptr);
    EXPECT_EQ(GlobalAlloc(movableZeroed, 1), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    platform_testing::resetGlobalMemoryFailures();

    EXPECT_EQ(GlobalSize(block), 6u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "kept!");
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(GlobalMemoryTest, FailuresStartAfterTheGivenNumberOfSuccesses) {
    // Allocating and locking draw on the same count here, so these two use it up and the resize is
    // the first to fail, leaving the size at 1.
    platform_testing::failGlobalMemoryAfter(2);
    HGLOBAL block = GlobalAlloc(movableZeroed, 1);  // 1st success
    ASSERT_NE(block, nullptr);
    EXPECT_NE(GlobalLock(block), nullptr);  // 2nd success
    GlobalUnlock(block);
    EXPECT_EQ(GlobalReAlloc(block, 2, movableZeroed), nullptr);
    EXPECT_EQ(GlobalSize(block), 1u);
    platform_testing::resetGlobalMemoryFailures();
    GlobalFree(block);
}

TEST_F(GlobalMemoryTest, LockFailuresLeaveAllocationAlone) {
    // This count covers locks alone: the allocation doesn't use it up, and the resize still works
    // after a lock has been refused.
    platform_testing::failGlobalLockAfter(1);
    HGLOBAL block = GlobalAlloc(movableZeroed, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(GlobalLock(block), nullptr);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalLock(block), nullptr);
    // A refused lock must not raise the count, or the block would seem locked with no unlock to
    // match.
    EXPECT_EQ(platform_testing::globalLockCount(block), 0u);
    HGLOBAL grown = GlobalReAlloc(block, 10, movableZeroed);
    EXPECT_NE(grown, nullptr);
    // One reset ends the lock failures as well.
    platform_testing::resetGlobalMemoryFailures();
    EXPECT_NE(GlobalLock(grown), nullptr);
    GlobalUnlock(grown);
    GlobalFree(grown);
}

TEST_F(GlobalMemoryTest, InvalidHandlesAreRefusedWithoutCrashing) {
    int notABlock = 0;
    HGLOBAL freed = GlobalAlloc(movableZeroed, 8);
    ASSERT_EQ(GlobalFree(freed), nullptr);
    // Three kinds of bad handle: null, an address that never was a block, and a block already
    // freed. Nothing is allocated between the free and the checks, so the freed value can't have
    // been given out again.
    const HGLOBAL invalid[] = {nullptr, &notABlock, freed};
    for (HGLOBAL handle : invalid) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(GlobalLock(handle), nullptr);
        EXPECT_EQ(GlobalUnlock(handle), 0);
        EXPECT_EQ(GlobalSize(handle), 0u);
        EXPECT_EQ(GlobalReAlloc(handle, 16, movableZeroed), nullptr);
        // The handle comes back to signal failure. For the null handle that is null too, the same
        // value as success.
        EXPECT_EQ(GlobalFree(handle), handle);
        EXPECT_EQ(platform_testing::globalLockCount(handle), 0u);
    }
}

TEST_F(GlobalMemoryTest, FreeingALockedBlockReleasesIt) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 8);
    GlobalLock(block);
    // An outstanding lock doesn't prevent the free, and the size of 0 below shows that the handle
    // is no longer known.
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
}

TEST_F(GlobalMemoryTest, FixedBlocksAreTheirOwnAddress) {
    HGLOBAL block = GlobalAlloc(GPTR, 16);
    ASSERT_NE(block, nullptr);
    // For a fixed block the handle is the pointer. Locking returns it unchanged and isn't counted.
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(platform_testing::globalLockCount(block), 0u);
    EXPECT_EQ(GlobalUnlock(block), 0);
    EXPECT_TRUE(allBytesAre(block, 16, 0));

    // A fixed block may only move (and change its handle) when allowed to.
    EXPECT_EQ(GlobalReAlloc(block, 32, GMEM_ZEROINIT), nullptr);
    // Shrinking from 16 to 8 needs no permission to move, so the address stays. The refused growth
    // just before left the block usable.
    EXPECT_EQ(GlobalReAlloc(block, 8, 0), block);
    EXPECT_EQ(GlobalSize(block), 8u);
    // Five letters and the terminator take six of the eight bytes.
    std::memcpy(block, "fixed", 6);
    HGLOBAL moved = GlobalReAlloc(block, 64, movableZeroed);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, block);
    // The move gives the block a new handle and ends the old one, so a caller must go on with the
    // returned value only.
    EXPECT_EQ(GlobalSize(block), 0u);
    // The result is used as a pointer without a lock: allowing the move doesn't turn the block
    // into one with a separate handle.
    EXPECT_STREQ(static_cast<const char*>(moved), "fixed");
    // Zero fill begins at the old size, 8, not behind the text: 8 + 56 = 64.
    EXPECT_TRUE(allBytesAre(static_cast<char*>(moved) + 8, 56, 0));
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

// A block placed before a guard page ends where readable memory ends; a
// reallocation takes it back to the heap with its contents.
TEST_F(GlobalMemoryTest, GuardedBlockEndsAtAnInaccessiblePage) {
    // The request applies to the next allocation only, so it must come right before it.
    platform_testing::placeNextBlockBeforeGuardPage();
    HGLOBAL block = GlobalAlloc(movableZeroed, 10);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(allBytesAre(bytes, 10, 0));
    // Bytes 0 to 9 are the block and can be written; byte 10 already lies on the guard page, so a
    // read one past the end is caught.
    EXPECT_FALSE(IsBadWritePtr(bytes, 10));
    EXPECT_TRUE(IsBadReadPtr(bytes + 10, 1));
    // Nine characters and the terminator fill the block up to its last byte.
    std::memcpy(bytes, "guarded!!", 10);
    GlobalUnlock(block);

    HGLOBAL grown = GlobalReAlloc(block, 5000, movableZeroed);
    // The storage changes place but the handle doesn't, as the block is movable.
    ASSERT_EQ(grown, block);
    auto* moved = static_cast<char*>(GlobalLock(grown));
    EXPECT_STREQ(moved, "guarded!!");
    EXPECT_TRUE(allBytesAre(moved + 10, 4990, 0));
    GlobalUnlock(grown);

    HGLOBAL ordinary = GlobalAlloc(movableZeroed, 10);  // only one block is placed so
    // Reading just past an ordinary block isn't reported: the check asks whether the memory is
    // accessible, not where a block ends.
    EXPECT_FALSE(IsBadReadPtr(static_cast<char*>(GlobalLock(ordinary)) + 10, 1));
    GlobalUnlock(ordinary);
    GlobalFree(ordinary);
    GlobalFree(grown);
}

// Every thread allocates, resizes, locks and frees blocks of its own while
// the others do the same; each finds its own bytes intact.
TEST_F(GlobalMemoryTest, BlocksOfManyThreadsAtOnceStayApart) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    // One element per thread, each written by that thread alone, so no lock is needed. The numbers
    // are read after all threads have been joined.
    std::vector<int> intactRounds(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop variable changes while the
        // threads run.
        threads.emplace_back([t, &intactRounds] {
            // Marks run from 1 to 8: never zero, so they differ from the zero fill, and different
            // for each thread, so foreign bytes are noticed.
            const auto mark = static_cast<unsigned char>(t + 1);
            for (int round = 0; round < kRounds; ++round) {
                HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
                std::memset(GlobalLock(block), mark, 64);
                GlobalUnlock(block);
                // The size goes from 64 in round 0, where nothing is added, to 64 + 16 * 199 =
                // 3248 in the last round.
                HGLOBAL grown = GlobalReAlloc(block, 64 + 16 * static_cast<std::size_t>(round), movableZeroed);
                const auto* bytes = static_cast<const unsigned char*>(GlobalLock(grown));
                if (GlobalSize(grown) == 64 + 16 * static_cast<std::size_t>(round) && allBytesAre(bytes, 64, mark) &&
                    allBytesAre(bytes + 64, GlobalSize(grown) - 64, 0)) {
                    ++intactRounds[static_cast<std::size_t>(t)];
                }
                GlobalUnlock(grown);
                GlobalFree(grown);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(intactRounds[static_cast<std::size_t>(t)], kRounds) << t;
}

}  // namespace

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Copies the bytes while the block is locked, so the result stays valid when the block is later
// resized or freed. It works for fixed blocks too, whose lock returns their own address.
std::vector<unsigned char> contents(HGLOBAL block) {
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
    std::vector<unsigned char> copy(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

// Each value depends only on the byte's index in the block, so filling a block in pieces gives the
// same bytes as filling it at once. Index 0 gives 1, index 1 gives 8, and index 73 gives 512,
// stored as 0; the values repeat after 256 bytes. The block must hold at least `to` bytes.
void fillWithPattern(HGLOBAL block, std::size_t from, std::size_t to) {
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    for (std::size_t i = from; i < to; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    GlobalUnlock(block);
}

// Reads up to `to` without a bounds check, so the tests assert the size of the copy before calling
// it. An empty range gives true.
bool holdsPattern(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (bytes[i] != static_cast<unsigned char>(i * 7 + 1)) return false;
    }
    return true;
}

TEST(LargeGlobalBlocks, GrowKeepsContentsAndZeroesTheRest) {
    // These tests don't use the fixture, so this one compares the live count itself.
    const std::size_t live = platform_testing::liveGlobalBlocks();
    HGLOBAL block = GlobalAlloc(movableZeroed, 2 * kMiB);
    ASSERT_NE(block, nullptr);
    fillWithPattern(block, 0, 2 * kMiB);
    // The odd 3 bytes make the new size end inside a page, so the zero check also covers a partly
    // used last page.
    HGLOBAL grown = GlobalReAlloc(block, 5 * kMiB + 3, movableZeroed);
    ASSERT_EQ(grown, block);  // a movable block keeps its handle
    const std::vector<unsigned char> bytes = contents(grown);
    ASSERT_EQ(bytes.size(), 5 * kMiB + 3);
    EXPECT_TRUE(holdsPattern(bytes, 0, 2 * kMiB));
    EXPECT_TRUE(std::all_of(bytes.begin() + 2 * kMiB, bytes.end(), [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(GlobalFree(grown), nullptr);
    EXPECT_EQ(platform_testing::liveGlobalBlocks(), live);
}

TEST(LargeGlobalBlocks, ShrinkKeepsThePrefix) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 4 * kMiB);
    ASSERT_NE(block, nullptr);
    fillWithPattern(block, 0, 4 * kMiB);
    // Ten bytes past a whole MiB, so the kept part ends shortly after a page begins.
    ASSERT_EQ(GlobalReAlloc(block, kMiB + 10, movableZeroed), block);
    const std::vector<unsigned char> bytes = contents(block);
    ASSERT_EQ(bytes.size(), kMiB + 10);
    EXPECT_TRUE(holdsPattern(bytes, 0, kMiB + 10));
    GlobalFree(block);
}

// Grows a block of `size` bytes (all written) step by step to at least
// `limit`, each step to `next(size)`: every added byte must come zero, and
// is then written. Gives the final size.
template <typename Next>
std::size_t growWritingEveryStep(HGLOBAL block, std::size_t size, std::size_t limit, Next next) {
    // `next` must return more than it is given, or the loop never ends. The last step may go past
    // `limit`, which is why the final size is returned. The handle stays the same at every step,
    // so the caller's `block` remains valid.
    while (size < limit) {
        const std::size_t grown = next(size);
        EXPECT_EQ(GlobalReAlloc(block, grown, movableZeroed), block);
        const std::vector<unsigned char> bytes = contents(block);
        EXPECT_EQ(bytes.size(), grown);
        EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(size), bytes.end(),
                                [](unsigned char b) { return b == 0; }));
        // Fills only the new bytes. The older ones are not checked again here, so a caller that
        // wants to know whether they survived compares the whole block at the end.
        fillWithPattern(block, size, grown);
        size = grown;
    }
    return size;
}

// From a few kilobytes to megabytes and back, in many small steps, as the
// export's memory output grows.
TEST(LargeGlobalBlocks, StepwiseGrowthAcrossTheLargeSize) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 6000);
    ASSERT_NE(block, nullptr);
    fillWithPattern(block, 0, 6000);
    // Steps of 6000 lead to 204000, and 46 steps of 64000 then lead to 3148000, the first size at
    // or above 3 MiB (3145728).
    growWritingEveryStep(block, 6000, 3 * kMiB, [](std::size_t from) { return from + (from < 200000 ? 6000 : 64000); });
    ASSERT_EQ(GlobalReAlloc(block, 500000, movableZeroed), block);
    // Ends below the 6000 bytes the block started with, so the bytes compared were written before
    // the first resize and went through every later one.
    ASSERT_EQ(GlobalReAlloc(block, 3000, movableZeroed), block);
    const std::vector<unsigned char> bytes = contents(block);
    ASSERT_EQ(bytes.size(), 3000u);
    EXPECT_TRUE(holdsPattern(bytes, 0, 3000));
    GlobalFree(block);
}

TEST(LargeGlobalBlocks, FailedGrowthLeavesTheBlockIntact) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 2 * kMiB);
    ASSERT_NE(block, nullptr);
    fillWithPattern(block, 0, 2 * kMiB);
    // The next memory call fails, so the resize is refused before the reset. The full pattern is
    // compared afterwards through the same handle.
    platform_testing::failGlobalMemoryAfter(0);
    EXPECT_EQ(GlobalReAlloc(block, 3 * kMiB, movableZeroed), nullptr);
    platform_testing::resetGlobalMemoryFailures();
    const std::vector<unsigned char> bytes = contents(block);
    ASSERT_EQ(bytes.size(), 2 * kMiB);
    EXPECT_TRUE(holdsPattern(bytes, 0, 2 * kMiB));
    GlobalFree(block);
}

}  // namespace

namespace {

// After a shrink, the allocation may still hold the old bytes past the new
// size; a later growth must give them back as zero.
TEST(LargeGlobalBlocks, RegrowthAfterAShrinkZeroesTheBytesLeftBehind) {
    HGLOBAL block = GlobalAlloc(movableZeroed, kMiB);
    ASSERT_NE(block, nullptr);
    fillWithPattern(block, 0, kMiB);
    // With pages of 4096 bytes this is 24 whole pages and 1819 bytes. The other 2277 bytes of the
    // last page can still hold the old pattern, and getting fresh pages doesn't clear them.
    const std::size_t shrunk = 100000 + 123;  // not a whole number of pages
    ASSERT_EQ(GlobalReAlloc(block, shrunk, movableZeroed), block);
    ASSERT_EQ(GlobalReAlloc(block, kMiB, movableZeroed), block);
    const std::vector<unsigned char> bytes = contents(block);
    ASSERT_EQ(bytes.size(), kMiB);
    EXPECT_TRUE(holdsPattern(bytes, 0, shrunk));
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(shrunk), bytes.end(),
                            [](unsigned char b) { return b == 0; }));
    GlobalFree(block);
}

// Without GMEM_ZEROINIT the added bytes are not promised to be anything,
// but the old ones stay, at any size.
TEST(LargeGlobalBlocks, GrowthWithoutZeroingKeepsTheContents) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 70000);
    ASSERT_NE(block, nullptr);
    fillWithPattern(block, 0, 70000);
    ASSERT_EQ(GlobalReAlloc(block, 3 * kMiB, GMEM_MOVEABLE), block);
    // The added bytes may hold anything, so they are written before the block is shrunk again.
    fillWithPattern(block, 70000, 3 * kMiB);
    ASSERT_EQ(GlobalReAlloc(block, 5000, GMEM_MOVEABLE), block);
    ASSERT_EQ(GlobalReAlloc(block, 2 * kMiB, GMEM_MOVEABLE), block);
    const std::vector<unsigned char> bytes = contents(block);
    ASSERT_EQ(bytes.size(), 2 * kMiB);
    // Only the 5000 bytes kept by the shrink are compared; what the last growth added has no
    // promised value.
    EXPECT_TRUE(holdsPattern(bytes, 0, 5000));
    GlobalFree(block);
}

// A fixed large block: its handle is its address, and it can grow only
// when allowed to move.
TEST(LargeGlobalBlocks, FixedLargeBlocksKeepTheirContentsWhenTheyMove) {
    // Without GMEM_MOVEABLE the block is fixed, which is why the test can write through the handle
    // below.
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 200000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    auto* bytes = static_cast<unsigned char*>(block);
    EXPECT_TRUE(std::all_of(bytes, bytes + 200000, [](unsigned char b) { return b == 0; }));
    // The same formula as fillWithPattern, so holdsPattern can check the bytes after the move.
    for (std::size_t i = 0; i < 200000; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    // Growth without permission to move is refused and leaves the block valid, so the next call
    // can still resize it.
    EXPECT_EQ(GlobalReAlloc(block, 300000, GMEM_ZEROINIT), nullptr);
    HGLOBAL moved = GlobalReAlloc(block, 2 * kMiB, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(moved, nullptr);
    // The old address must not be used after the move; the copy is taken through the new handle.
    const std::vector<unsigned char> grown = contents(moved);
    ASSERT_EQ(grown.size(), 2 * kMiB);
    EXPECT_TRUE(holdsPattern(grown, 0, 200000));
    EXPECT_TRUE(std::all_of(grown.begin() + 200000, grown.end(), [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

}  // namespace

namespace {

// Sizes on the way up, down and up again, across megabytes: the bytes below
// the smallest size are kept and those above it are zero, whether the
// allocator hands back the old bytes or fresh ones.
struct ResizeTrip {
    // Becomes part of the test's name, so it must be unique among the trips and made of letters,
    // digits or underscores.
    const char* name;
    std::size_t first;
    std::size_t shrunk;
    std::size_t regrown;
};

// Runs its test once for each ResizeTrip listed below, so a further path of sizes needs only
// another entry there.
class LargeBlockTrips : public ::testing::TestWithParam<ResizeTrip> {};

TEST_P(LargeBlockTrips, KeepTheSmallestPrefixAndZeroTheRest) {
    const ResizeTrip& trip = GetParam();
    HGLOBAL block = GlobalAlloc(movableZeroed, trip.first);
    ASSERT_NE(block, nullptr);
    fillWithPattern(block, 0, trip.first);
    ASSERT_EQ(GlobalReAlloc(block, trip.shrunk, movableZeroed), block);
    ASSERT_EQ(GlobalReAlloc(block, trip.regrown, movableZeroed), block);
    const std::vector<unsigned char> bytes = contents(block);
    ASSERT_EQ(bytes.size(), trip.regrown);
    // The smallest size can be any of the three. In the last trip `shrunk` is really a growth,
    // 100000 to 9 MiB, so the 100000 bytes written at first are the ones kept; in the first trip
    // it is the middle size, 70000.
    const std::size_t kept = std::min({trip.first, trip.shrunk, trip.regrown});
    EXPECT_TRUE(holdsPattern(bytes, 0, kept));
    // Everything above the smallest size was added by a zeroing resize, even where the block had
    // held the pattern before the shrink.
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(kept), bytes.end(),
                            [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

// The sizes sit close to whole MiB on both sides, such as 2 MiB + 1 down to 2 MiB - 1, so an error
// of one byte in what is kept or cleared shows up.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LargeBlockTrips,
    ::testing::Values(ResizeTrip{"WithinOneUnit", 300000, 70000, 2 * kMiB},
                      ResizeTrip{"JustPastAUnitAndBack", 2 * kMiB + 1, 2 * kMiB - 1, 2 * kMiB + 4096},
                      ResizeTrip{"DownAcrossUnitsThenUpAcrossThem", 7 * kMiB + 5, 2 * kMiB + 5, 6 * kMiB},
                      ResizeTrip{"DownToSmallThenLarge", 5 * kMiB, 1000, 3 * kMiB + 17},
                      ResizeTrip{"UpAcrossUnitsThenDownWithin", 100000, 9 * kMiB, 8 * kMiB + 1}),
    [](const ::testing::TestParamInfo<ResizeTrip>& info) { return std::string(info.param.name); });

// Growth to many megabytes in the steps the filter's output block takes
// (doubling), the way a very large import grows it.
TEST(LargeGlobalBlocks, DoublingGrowthAcrossManyUnitsKeepsEveryByte) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 64000);
    ASSERT_NE(block, nullptr);
    fillWithPattern(block, 0, 64000);
    const std::size_t size =
        growWritingEveryStep(block, 64000, 20 * kMiB, [](std::size_t from) { return 2 * from + 12; });
    const std::vector<unsigned char> bytes = contents(block);
    // The helper checked only that new bytes came as zero; this comparison shows that every step
    // kept what was written before it.
    EXPECT_TRUE(holdsPattern(bytes, 0, size));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

}  // namespace

namespace {

// Sizes no allocation can hold, up to the largest size_t (whose rounding up to
// whole pages would wrap around): allocation fails, and a failed growth
// leaves the block as it was.
TEST(LargeGlobalBlocks, SizesPastTheAddressSpaceFail) {
    const std::size_t largest = static_cast<std::size_t>(-1);
    HGLOBAL block = GlobalAlloc(movableZeroed, 3 * kMiB);
    ASSERT_NE(block, nullptr);
    fillWithPattern(block, 0, 3 * kMiB);
    // All of these are far beyond what can be allocated: the first three lie within 1 MiB of the
    // largest value, and the last is just over half of it.
    for (const std::size_t size : {largest, largest - 1, largest - kMiB, largest / 2 + 1}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(GlobalAlloc(movableZeroed, size), nullptr);
        EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, size), nullptr);
        EXPECT_EQ(GlobalReAlloc(block, size, movableZeroed), nullptr);
        // Compared after each size, so damage is reported with the size that caused it. The same
        // block is used for all of them, which also shows that repeated failures leave it usable.
        const std::vector<unsigned char> bytes = contents(block);
        ASSERT_EQ(bytes.size(), 3 * kMiB);
        EXPECT_TRUE(holdsPattern(bytes, 0, 3 * kMiB));
    }
    EXPECT_EQ(GlobalFree(block), nullptr);
}

}  // namespace
