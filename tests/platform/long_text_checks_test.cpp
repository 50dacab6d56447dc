// The text check over many pages, which probes pages in batches: texts that
// end on any page of a long run, texts that run into an inaccessible page
// after it, limits that stop the check part way, and a forked child, whose
// probes must look at its own memory.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/test_hooks.h"
#include "platform/win32.h"

namespace {

// `pages` readable pages of 'x' followed by one inaccessible page.
class LongRun {
public:
    explicit LongRun(std::size_t pages) : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))), pages_(pages) {
        void* map = mmap(nullptr, (pages + 1) * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) throw std::runtime_error("mmap failed");
        base_ = static_cast<char*>(map);
        std::memset(base_, 'x', pages * page_);
        mprotect(base_ + pages * page_, page_, PROT_NONE);
    }
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;
    ~LongRun() { munmap(base_, (pages_ + 1) * page_); }

    char* at(std::size_t offset) const { return base_ + offset; }
    std::size_t page() const { return page_; }
    std::size_t bytes() const { return pages_ * page_; }

private:
    std::size_t page_;
    std::size_t pages_;
    char* base_ = nullptr;
};

class LongTextChecks : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { platform_testing::useMemoryProbeFallback(GetParam()); }
    void TearDown() override { platform_testing::useMemoryProbeFallback(false); }
};

// More pages than one batch of probes covers, so that several batches,
// the largest included, are needed.
constexpr std::size_t kPages = 700;

TEST_P(LongTextChecks, TextEndingOnAnyPageIsGood) {
    LongRun run(kPages);
    const std::size_t page = run.page();
    for (const std::size_t zeroAt : {std::size_t{0}, page - 1, page, 3 * page + 17, 255 * page, 256 * page + 1,
                                     511 * page + 5, run.bytes() - 1}) {
        SCOPED_TRACE(zeroAt);
        *run.at(zeroAt) = '\0';
        EXPECT_FALSE(IsBadStringPtrA(run.at(0), UINTPTR_MAX));
        if (zeroAt > 0) {
            EXPECT_FALSE(IsBadStringPtrA(run.at(1), UINTPTR_MAX));
        }
        *run.at(zeroAt) = 'x';
    }
}

TEST_P(LongTextChecks, TextRunningIntoTheInaccessiblePageIsBad) {
    LongRun run(kPages);
    EXPECT_TRUE(IsBadStringPtrA(run.at(0), UINTPTR_MAX));
    EXPECT_TRUE(IsBadStringPtrA(run.at(run.page() + 9), UINTPTR_MAX));
    EXPECT_TRUE(IsBadStringPtrA(run.at(run.bytes() - 1), UINTPTR_MAX));
}

TEST_P(LongTextChecks, OnlyTheFirstMaxCharsNeedToBeReadable) {
    LongRun run(kPages);
    EXPECT_FALSE(IsBadStringPtrA(run.at(0), run.bytes()));
    EXPECT_FALSE(IsBadStringPtrA(run.at(100), run.bytes() - 100));
    EXPECT_TRUE(IsBadStringPtrA(run.at(100), run.bytes() - 99));
    EXPECT_FALSE(IsBadStringPtrA(run.at(0), 300 * run.page() + 1));
}

INSTANTIATE_TEST_SUITE_P(ProbeMethods, LongTextChecks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PipeFallback" : "ProcessVm";
                         });

// The probes name the process they read; after fork that is the child, not
// the parent whose id the checks may have noted before.
TEST(PointerChecksAfterFork, TheChildProbesItsOwnMemory) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* map = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    ASSERT_FALSE(IsBadReadPtr(map, page));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Gone in the child only: the parent's page is still readable.
        munmap(map, page);
        _exit(IsBadReadPtr(map, 1) && IsBadStringPtrA(static_cast<const char*>(map), 1) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(IsBadReadPtr(map, page));
    munmap(map, page);
}

}  // namespace
