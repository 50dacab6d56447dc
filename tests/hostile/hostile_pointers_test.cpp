// Pointers a host should not pass: into a page that can't be touched at all,
// or that can only be read. Each is reported by the code for its argument,
// or treated as absent where the argument is optional, and is never used
// for what it can't do.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "cssfilter.h"
#include "fuzz/harness.h"
#include "platform/test_hooks.h"
#include "support/host_block_builder.h"

namespace cssfilter {
namespace {

// One page with the given protection, its first bytes set before that.
class ProtectedPage {
public:
    ProtectedPage(int protection, const void* bytes = nullptr, std::size_t count = 0) {
        size_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* page = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) throw std::runtime_error("mmap failed");
        page_ = static_cast<std::uint8_t*>(page);
        if (count != 0) std::memcpy(page_, bytes, count);
        if (::mprotect(page_, size_, protection) != 0) throw std::runtime_error("mprotect failed");
    }
    ProtectedPage(const ProtectedPage&) = delete;
    ProtectedPage& operator=(const ProtectedPage&) = delete;
    ~ProtectedPage() { ::munmap(page_, size_); }

    template <typename T>
    T* as() const { return reinterpret_cast<T*>(page_); }

private:
    std::uint8_t* page_ = nullptr;
    std::size_t size_ = 0;
};

HANDLE memoryOutput() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

test_support::Bytes oneStyle() {
    test_support::StyleFields style;
    style.name = std::u16string(u"p");  // not assigned from the literal: GCC 12 warns falsely (-Wrestrict)
    return test_support::hostBlockOf({style});
}

TEST(HostilePointers, ImportTextThatCantBeRead) {
    const ProtectedPage none(PROT_NONE);
    HGLOBAL out = fuzzing::untouchedHandle();
    EXPECT_EQ(WF_Import(0, 0, none.as<const char>(), &out, 0, 0), 1);
    EXPECT_EQ(out, fuzzing::untouchedHandle());
}

TEST(HostilePointers, ImportResultPointerThatCantBeWritten) {
    const HGLOBAL untouched = fuzzing::untouchedHandle();
    const ProtectedPage readOnly(PROT_READ, &untouched, sizeof untouched);
    const ProtectedPage none(PROT_NONE);
    const std::size_t blocksBefore = platform_testing::liveGlobalBlocks();
    EXPECT_EQ(WF_Import(0, 0, "p { color: red }", readOnly.as<HGLOBAL>(), 0, 0), 9);
    EXPECT_EQ(*readOnly.as<HGLOBAL>(), untouched);
    EXPECT_EQ(WF_Import(0, 0, "p { color: red }", none.as<HGLOBAL>(), 0, 0), 9);
    EXPECT_EQ(platform_testing::liveGlobalBlocks(), blocksBefore);
}

TEST(HostilePointers, ExportOutputPointerThatCantBeWritten) {
    const test_support::GlobalBlock host(oneStyle());
    const HGLOBAL untouched = fuzzing::untouchedHandle();
    const ProtectedPage readOnly(PROT_READ, &untouched, sizeof untouched);
    const ProtectedPage none(PROT_NONE);
    const std::size_t blocksBefore = platform_testing::liveGlobalBlocks();
    std::uint32_t count = 0xFEEDFACE;
    EXPECT_EQ(WF_Export(host.handle(), memoryOutput(), readOnly.as<HGLOBAL>(), nullptr, &count), 5);
    EXPECT_EQ(WF_Export(host.handle(), memoryOutput(), none.as<HGLOBAL>(), nullptr, &count), 5);
    EXPECT_EQ(count, 0xFEEDFACE);
    EXPECT_EQ(platform_testing::liveGlobalBlocks(), blocksBefore);
    EXPECT_EQ(platform_testing::globalLockCount(host.handle()), 0u);
}

// The host record and the byte count are optional: a pointer that can't be
// read (the record) or written (the count) is taken as no pointer.
TEST(HostilePointers, ExportOptionalPointersThatCantBeUsed) {
    const test_support::GlobalBlock host(oneStyle());
    const ProtectedPage none(PROT_NONE);
    const std::uint32_t marker = 0xFEEDFACE;
    const ProtectedPage readOnlyCount(PROT_READ, &marker, sizeof marker);
    HGLOBAL out = fuzzing::untouchedHandle();
    EXPECT_EQ(WF_Export(host.handle(), memoryOutput(), &out, none.as<const void>(), readOnlyCount.as<std::uint32_t>()),
              0);
    ASSERT_NE(out, fuzzing::untouchedHandle());
    EXPECT_FALSE(fuzzing::globalBlockBytes(out).empty());
    GlobalFree(out);
    EXPECT_EQ(*readOnlyCount.as<const std::uint32_t>(), marker);
    out = fuzzing::untouchedHandle();
    EXPECT_EQ(WF_Export(host.handle(), memoryOutput(), &out, nullptr, none.as<std::uint32_t>()), 0);
    ASSERT_NE(out, fuzzing::untouchedHandle());
    GlobalFree(out);
}

TEST(HostilePointers, GetFilterInfoIntoPagesThatCantBeUsed) {
    const ProtectedPage none(PROT_NONE);
    GetFilterInfo(none.as<FilterInfo>());
    const std::uint32_t size = 56;
    const ProtectedPage readOnly(PROT_READ, &size, sizeof size);
    GetFilterInfo(readOnly.as<FilterInfo>());
    EXPECT_EQ(*readOnly.as<const std::uint32_t>(), 56u);
}

}  // namespace
}  // namespace cssfilter
