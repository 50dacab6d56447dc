// Pointer checks against pages of known protection: read-write, read-only
// and inaccessible, with both probe methods.
//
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
#include <string>

#include "platform/test_hooks.h"
#include "platform/win32.h"

namespace {

// Three adjacent pages: read-write, read-only, no access.
class ProtectedPages {
public:
    ProtectedPages() : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* map = mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) throw std::runtime_error("mmap failed");
        base_ = static_cast<char*>(map);
        std::memset(base_, 'x', 3 * page_);
        protect();
    }
    ~ProtectedPages() { munmap(base_, 3 * page_); }

    char* readWrite() const { return base_; }
    char* readOnly() const { return base_ + page_; }
    char* noAccess() const { return base_ + 2 * page_; }
    std::size_t page() const { return page_; }

    // Fill the read-only page while it is briefly writable.
    void setReadOnlyBytes(std::size_t offset, const char* bytes, std::size_t count) {
        mprotect(readOnly(), page_, PROT_READ | PROT_WRITE);
        std::memcpy(readOnly() + offset, bytes, count);
        protect();
    }

private:
    void protect() {
        mprotect(readOnly(), page_, PROT_READ);
        mprotect(noAccess(), page_, PROT_NONE);
    }

    std::size_t page_;
    char* base_ = nullptr;
};

// Each test runs with process_vm_readv/writev probes and with the pipe fallback.
class PointerChecksTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { platform_testing::useMemoryProbeFallback(GetParam()); }
    void TearDown() override { platform_testing::useMemoryProbeFallback(false); }

    ProtectedPages pages_;
};

// A range starts `offset` bytes from the start of page `page` (0 read-write,
// 1 read-only, 2 no access) and spans `pages` pages plus `bytes` bytes.
struct RangeCase {
    const char* name;
    int page;
    int offset;
    std::size_t pages;
    std::size_t bytes;
    bool readBad;
    bool writeBad;
};

const RangeCase rangeCases[] = {
    {"whole read-write page", 0, 0, 1, 0, false, false},
    {"one read-write byte", 0, 100, 0, 1, false, false},
    {"whole read-only page", 1, 0, 1, 0, false, true},
    {"last read-only byte", 2, -1, 0, 1, false, true},
    {"whole no-access page", 2, 0, 1, 0, true, true},
    {"read-write into read-only", 1, -8, 0, 16, false, true},
    {"read-only into no-access", 2, -8, 0, 16, true, true},
    {"all three pages", 0, 0, 3, 0, true, true},
};

TEST_P(PointerChecksTest, RangesOfKnownProtection) {
    for (const RangeCase& c : rangeCases) {
        SCOPED_TRACE(c.name);
        char* start = pages_.readWrite() + c.page * static_cast<long>(pages_.page()) + c.offset;
        std::size_t size = c.pages * pages_.page() + c.bytes;
        EXPECT_EQ(IsBadReadPtr(start, size) != FALSE, c.readBad);
        EXPECT_EQ(IsBadWritePtr(start, size) != FALSE, c.writeBad);
    }
}

TEST_P(PointerChecksTest, ZeroBytesAreNeverBadAndNullIsBadOtherwise) {
    EXPECT_FALSE(IsBadReadPtr(pages_.noAccess(), 0));
    EXPECT_FALSE(IsBadWritePtr(pages_.noAccess(), 0));
    EXPECT_FALSE(IsBadReadPtr(nullptr, 0));
    EXPECT_TRUE(IsBadReadPtr(nullptr, 1));
    EXPECT_TRUE(IsBadWritePtr(nullptr, 4));
}

TEST_P(PointerChecksTest, RangeThatWrapsAroundTheAddressSpaceIsBad) {
    auto* nearTop = reinterpret_cast<void*>(UINTPTR_MAX - 10);
    EXPECT_TRUE(IsBadReadPtr(nearTop, 100));
    EXPECT_TRUE(IsBadWritePtr(pages_.readWrite(), UINTPTR_MAX));
}

TEST_P(PointerChecksTest, WriteCheckLeavesTheBytesAsTheyWere) {
    char* data = pages_.readWrite();
    for (std::size_t i = 0; i < pages_.page(); ++i) data[i] = static_cast<char>(i * 7);
    EXPECT_FALSE(IsBadWritePtr(data, pages_.page()));
    for (std::size_t i = 0; i < pages_.page(); ++i) ASSERT_EQ(data[i], static_cast<char>(i * 7)) << i;
}

TEST_P(PointerChecksTest, OrdinaryObjectsAreGood) {
    int onStack[4] = {};
    std::string onHeap(10000, 'h');
    EXPECT_FALSE(IsBadReadPtr(onStack, sizeof onStack));
    EXPECT_FALSE(IsBadWritePtr(onStack, sizeof onStack));
    EXPECT_FALSE(IsBadReadPtr(onHeap.data(), onHeap.size()));
    EXPECT_FALSE(IsBadWritePtr(onHeap.data(), onHeap.size()));
    EXPECT_FALSE(IsBadStringPtrA(onHeap.c_str(), UINTPTR_MAX));
    // Program text is readable, not writable.
    auto* code = reinterpret_cast<void*>(&IsBadReadPtr);
    EXPECT_FALSE(IsBadReadPtr(code, 16));
    EXPECT_TRUE(IsBadWritePtr(code, 16));
}

TEST_P(PointerChecksTest, LargeReadableRangeIsGood) {
    const std::size_t size = 64u << 20;
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    EXPECT_FALSE(IsBadReadPtr(map, size));
    EXPECT_TRUE(IsBadWritePtr(map, size));
    munmap(map, size);
}

TEST_P(PointerChecksTest, StringEndingAtTheLastByteBeforeANoAccessPage) {
    const char text[] = "ends here";
    std::size_t offset = pages_.page() - sizeof text;
    pages_.setReadOnlyBytes(offset, text, sizeof text);
    EXPECT_FALSE(IsBadStringPtrA(pages_.readOnly() + offset, UINTPTR_MAX));
    EXPECT_FALSE(IsBadStringPtrA(pages_.readOnly() + pages_.page() - 1, UINTPTR_MAX));  // the empty text
}

TEST_P(PointerChecksTest, StringRunningIntoANoAccessPageIsBad) {
    // The read-only page is all 'x': no terminator before the inaccessible page.
    char* start = pages_.readOnly() + pages_.page() - 5;
    EXPECT_TRUE(IsBadStringPtrA(start, UINTPTR_MAX));
    EXPECT_TRUE(IsBadStringPtrA(start, 6));
    // Only the first maxChars characters need to be readable.
    EXPECT_FALSE(IsBadStringPtrA(start, 5));
    EXPECT_TRUE(IsBadStringPtrA(pages_.noAccess(), 1));
    EXPECT_TRUE(IsBadStringPtrA(pages_.readWrite(), UINTPTR_MAX));  // spans all three pages
}

TEST_P(PointerChecksTest, NullStringIsBadUnlessNothingIsAsked) {
    EXPECT_TRUE(IsBadStringPtrA(nullptr, UINTPTR_MAX));
    EXPECT_TRUE(IsBadStringPtrA(nullptr, 1));
    EXPECT_FALSE(IsBadStringPtrA(nullptr, 0));
    EXPECT_FALSE(IsBadStringPtrA(pages_.noAccess(), 0));
}

INSTANTIATE_TEST_SUITE_P(ProbeMethods, PointerChecksTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PipeFallback" : "ProcessVm";
                         });

}  // namespace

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

class LongTextChecks : public PointerChecksTest {};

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
