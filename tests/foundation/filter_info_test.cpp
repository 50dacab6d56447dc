// GetFilterInfo writes at most the caller's reserved size, clamped to 56.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "cssfilter.h"
#include "hostdata/little_endian.h"

namespace {

using cssfilter::readU16;
using cssfilter::readU32;

// Calls GetFilterInfo on raw bytes and checks which of them change. The first four bytes carry the
// caller's size in and the written size out, so callWithSize stores the size there and the tests
// read it back. This fill value marks bytes that must stay as they were. The page test changes the
// memory's protection between calls instead.
constexpr std::uint8_t kFill = 0xAB;

std::array<std::uint8_t, 128> callWithSize(std::uint32_t size) {
    // 128 bytes leave room past the 56-byte record, so an overrun lands in marked bytes that the
    // tests can check.
    std::array<std::uint8_t, 128> buffer;
    buffer.fill(kFill);
    // Must follow the fill, which would overwrite the size.
    cssfilter::writeU32(buffer, 0, size);
    GetFilterInfo(reinterpret_cast<FilterInfo*>(buffer.data()));
    return buffer;
}

TEST(GetFilterInfo, FullRecordForLargeReservation) {
    for (std::uint32_t size : {100u, 56u}) {
        auto b = callWithSize(size);
        EXPECT_EQ(readU32(b, 0), 56u);
        EXPECT_EQ(readU32(b, 4), 900u);
        EXPECT_EQ(readU32(b, 8), 1800u);
        EXPECT_EQ(readU32(b, 12), 1u);
        for (int i = 16; i < 22; ++i) EXPECT_EQ(b[i], 0) << i;
        EXPECT_EQ(readU16(b, 22), 47u);
        for (int i = 24; i < 56; ++i) EXPECT_EQ(b[i], 0) << i;
        for (std::size_t i = 56; i < b.size(); ++i) EXPECT_EQ(b[i], kFill) << "wrote past the record at " << i;
    }
}

TEST(GetFilterInfo, TruncatedRecordForSmallReservation) {
    auto b = callWithSize(20);
    // 20 bytes end before offset 22, so the 47 is cut off, and the size reads 20 instead of 56.
    EXPECT_EQ(readU32(b, 0), 20u);
    EXPECT_EQ(readU32(b, 4), 900u);
    EXPECT_EQ(readU32(b, 8), 1800u);
    EXPECT_EQ(readU32(b, 12), 1u);
    for (int i = 16; i < 20; ++i) EXPECT_EQ(b[i], 0);
    for (std::size_t i = 20; i < b.size(); ++i) EXPECT_EQ(b[i], kFill) << i;
}

TEST(GetFilterInfo, NothingWrittenBelowFourBytesOrForNull) {
    auto b = callWithSize(3);
    EXPECT_EQ(readU32(b, 0), 3u);
    for (std::size_t i = 4; i < b.size(); ++i) EXPECT_EQ(b[i], kFill);
    GetFilterInfo(nullptr);  // must simply return
}

TEST(GetFilterInfo, UnwritableOrUnreadableRecordIsLeftAlone) {
    const long page = sysconf(_SC_PAGESIZE);
    void* mapped = mmap(nullptr, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<std::uint8_t*>(mapped);
    std::memset(bytes, 0, static_cast<std::size_t>(page));
    // Makes a little-endian size of 56, as the other three bytes are already zero.
    bytes[0] = 56;
    ASSERT_EQ(mprotect(mapped, static_cast<std::size_t>(page), PROT_READ), 0);
    GetFilterInfo(reinterpret_cast<FilterInfo*>(bytes));  // read-only: no write, no crash
    // A written record would leave 0x84 here, the low byte of 900. This must be read before the
    // page becomes unreadable.
    EXPECT_EQ(bytes[4], 0);
    ASSERT_EQ(mprotect(mapped, static_cast<std::size_t>(page), PROT_NONE), 0);
    GetFilterInfo(reinterpret_cast<FilterInfo*>(bytes));  // unreadable: no crash
    munmap(mapped, static_cast<std::size_t>(page));
}

TEST(GetFilterInfo, RecordLayoutOfThePublicStruct) {
    static_assert(sizeof(FilterInfo) == 56);
    EXPECT_EQ(offsetof(FilterInfo, reserved12), 12u);
    // The offset at which the full-record test reads 47.
    EXPECT_EQ(offsetof(FilterInfo, reserved22), 22u);
    EXPECT_EQ(offsetof(FilterInfo, reserved24), 24u);
}

}  // namespace
