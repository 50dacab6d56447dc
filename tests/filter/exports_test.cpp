// The results of the conversion exports reach the host's memory at any
// address: a host lays out its own structures and need not align the
// handle or the byte count it asks for. Only those bytes are written, and
// only when the conversion succeeds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cssfilter.h"
#include "support/host_block_builder.h"

namespace cssfilter {
namespace {

constexpr unsigned char kUntouched = 0xEE;

HANDLE memoryOutput() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

// Room for one value of type T at `offset` bytes from an aligned start,
// with marked bytes around it.
template <typename T>
class UnalignedSlot {
public:
    explicit UnalignedSlot(std::size_t offset) : offset_(offset) { bytes_.fill(kUntouched); }

    T* pointer() { return reinterpret_cast<T*>(bytes_.data() + offset_); }

    T value() const {
        T stored;
        std::memcpy(&stored, bytes_.data() + offset_, sizeof stored);
        return stored;
    }

    bool untouched() const {
        for (unsigned char byte : bytes_) {
            if (byte != kUntouched) return false;
        }
        return true;
    }

    // Nothing written outside the value's bytes.
    bool surroundingsUntouched() const {
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            if ((i < offset_ || i >= offset_ + sizeof(T)) && bytes_[i] != kUntouched) return false;
        }
        return true;
    }

private:
    alignas(16) std::array<unsigned char, 32> bytes_{};
    std::size_t offset_;
};

test_support::Bytes oneStyle(std::uint16_t version = 1800) {
    test_support::StyleFields style;
    style.name = std::u16string(u"p");  // not assigned from the literal: GCC 12 warns falsely (-Wrestrict)
    test_support::HostBlockSpec spec;
    spec.version = version;
    spec.records.push_back(test_support::buildStyleRecord(style));
    return test_support::buildHostBlock(spec);
}

class UnalignedResults : public ::testing::TestWithParam<std::size_t> {};

TEST_P(UnalignedResults, ImportStoresTheHandle) {
    UnalignedSlot<HGLOBAL> out(GetParam());
    ASSERT_EQ(WF_Import(0, 0, "p { color: red }", out.pointer(), 0, 0), 0);
    EXPECT_TRUE(out.surroundingsUntouched());
    EXPECT_GT(GlobalSize(out.value()), 12u);
    EXPECT_EQ(GlobalFree(out.value()), nullptr);
}

TEST_P(UnalignedResults, ExportToMemoryStoresTheHandleAndTheCount) {
    const test_support::GlobalBlock host(oneStyle());
    UnalignedSlot<HGLOBAL> out(GetParam());
    UnalignedSlot<std::uint32_t> count(GetParam());
    ASSERT_EQ(WF_Export(host.handle(), memoryOutput(), out.pointer(), nullptr, count.pointer()), 0);
    EXPECT_TRUE(out.surroundingsUntouched());
    EXPECT_TRUE(count.surroundingsUntouched());
    const test_support::Bytes text = test_support::globalBlockBytes(out.value());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(count.value() + 1, text.size());  // the text and its zero byte
    EXPECT_EQ(GlobalFree(out.value()), nullptr);
}

TEST_P(UnalignedResults, ExportToAFileStoresTheCountAndLeavesTheHandle) {
    const test_support::GlobalBlock host(oneStyle());
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    UnalignedSlot<HGLOBAL> out(GetParam());
    UnalignedSlot<std::uint32_t> count(GetParam());
    const auto handle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(::fileno(file)));
    ASSERT_EQ(WF_Export(host.handle(), handle, out.pointer(), nullptr, count.pointer()), 0);
    EXPECT_TRUE(out.untouched());
    EXPECT_TRUE(count.surroundingsUntouched());
    EXPECT_EQ(static_cast<off_t>(count.value()), ::lseek(::fileno(file), 0, SEEK_END));
    std::fclose(file);
}

TEST_P(UnalignedResults, FailedConversionsWriteNothing) {
    UnalignedSlot<HGLOBAL> out(GetParam());
    EXPECT_EQ(WF_Import(0, 0, "/* only a comment */", out.pointer(), 0, 0), 9);
    EXPECT_TRUE(out.untouched());

    const test_support::GlobalBlock host(oneStyle(2000));
    UnalignedSlot<std::uint32_t> count(GetParam());
    EXPECT_EQ(WF_Export(host.handle(), memoryOutput(), out.pointer(), nullptr, count.pointer()), 10);
    EXPECT_TRUE(out.untouched());
    EXPECT_TRUE(count.untouched());
}

INSTANTIATE_TEST_SUITE_P(Offsets, UnalignedResults, ::testing::Values(0u, 1u, 2u, 3u, 4u, 5u, 7u));

}  // namespace
}  // namespace cssfilter
