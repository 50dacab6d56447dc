// Movable global memory: handles, resizing, zero fill, sizes, lock counts,
// forced failures and invalid handles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/test_hooks.h"
#include "platform/win32.h"

namespace {

constexpr std::uint32_t movableZeroed = GMEM_MOVEABLE | GMEM_ZEROINIT;

class GlobalMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { blocksBefore_ = platform_testing::liveGlobalBlocks(); }
    void TearDown() override {
        platform_testing::resetGlobalMemoryFailures();
        EXPECT_EQ(platform_testing::liveGlobalBlocks(), blocksBefore_) << "a block was not freed";
    }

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
    EXPECT_NE(data, block);
    EXPECT_TRUE(allBytesAre(data, 100, 0));
    EXPECT_EQ(GlobalUnlock(block), 0);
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

    HGLOBAL grown = GlobalReAlloc(block, 5000, movableZeroed);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GlobalSize(grown), 5000u);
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
    std::memcpy(GlobalLock(block), "kept!", 6);
    GlobalUnlock(block);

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
    platform_testing::failGlobalLockAfter(1);
    HGLOBAL block = GlobalAlloc(movableZeroed, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(GlobalLock(block), nullptr);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(platform_testing::globalLockCount(block), 0u);
    HGLOBAL grown = GlobalReAlloc(block, 10, movableZeroed);
    EXPECT_NE(grown, nullptr);
    platform_testing::resetGlobalMemoryFailures();
    EXPECT_NE(GlobalLock(grown), nullptr);
    GlobalUnlock(grown);
    GlobalFree(grown);
}

TEST_F(GlobalMemoryTest, InvalidHandlesAreRefusedWithoutCrashing) {
    int notABlock = 0;
    HGLOBAL freed = GlobalAlloc(movableZeroed, 8);
    ASSERT_EQ(GlobalFree(freed), nullptr);
    const HGLOBAL invalid[] = {nullptr, &notABlock, freed};
    for (HGLOBAL handle : invalid) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(GlobalLock(handle), nullptr);
        EXPECT_EQ(GlobalUnlock(handle), 0);
        EXPECT_EQ(GlobalSize(handle), 0u);
        EXPECT_EQ(GlobalReAlloc(handle, 16, movableZeroed), nullptr);
        EXPECT_EQ(GlobalFree(handle), handle);
        EXPECT_EQ(platform_testing::globalLockCount(handle), 0u);
    }
}

TEST_F(GlobalMemoryTest, FreeingALockedBlockReleasesIt) {
    HGLOBAL block = GlobalAlloc(movableZeroed, 8);
    GlobalLock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
}

TEST_F(GlobalMemoryTest, FixedBlocksAreTheirOwnAddress) {
    HGLOBAL block = GlobalAlloc(GPTR, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(platform_testing::globalLockCount(block), 0u);
    EXPECT_EQ(GlobalUnlock(block), 0);
    EXPECT_TRUE(allBytesAre(block, 16, 0));

    // A fixed block may only move (and change its handle) when allowed to.
    EXPECT_EQ(GlobalReAlloc(block, 32, GMEM_ZEROINIT), nullptr);
    EXPECT_EQ(GlobalReAlloc(block, 8, 0), block);
    EXPECT_EQ(GlobalSize(block), 8u);
    std::memcpy(block, "fixed", 6);
    HGLOBAL moved = GlobalReAlloc(block, 64, movableZeroed);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, block);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_STREQ(static_cast<const char*>(moved), "fixed");
    EXPECT_TRUE(allBytesAre(static_cast<char*>(moved) + 8, 56, 0));
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

// A block placed before a guard page ends where readable memory ends; a
// reallocation takes it back to the heap with its contents.
TEST_F(GlobalMemoryTest, GuardedBlockEndsAtAnInaccessiblePage) {
    platform_testing::placeNextBlockBeforeGuardPage();
    HGLOBAL block = GlobalAlloc(movableZeroed, 10);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(allBytesAre(bytes, 10, 0));
    EXPECT_FALSE(IsBadWritePtr(bytes, 10));
    EXPECT_TRUE(IsBadReadPtr(bytes + 10, 1));
    std::memcpy(bytes, "guarded!!", 10);
    GlobalUnlock(block);

    HGLOBAL grown = GlobalReAlloc(block, 5000, movableZeroed);
    ASSERT_EQ(grown, block);
    auto* moved = static_cast<char*>(GlobalLock(grown));
    EXPECT_STREQ(moved, "guarded!!");
    EXPECT_TRUE(allBytesAre(moved + 10, 4990, 0));
    GlobalUnlock(grown);

    HGLOBAL ordinary = GlobalAlloc(movableZeroed, 10);  // only one block is placed so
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
    std::vector<int> intactRounds(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &intactRounds] {
            const auto mark = static_cast<unsigned char>(t + 1);
            for (int round = 0; round < kRounds; ++round) {
                HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
                std::memset(GlobalLock(block), mark, 64);
                GlobalUnlock(block);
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
