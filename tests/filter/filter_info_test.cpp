// GetFilterInfo writes at most the caller's reserved size, clamped to 56.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

#include "cssfilter.h"
#include "base/little_endian.h"

namespace {

using cssfilter::readU16;
using cssfilter::readU32;

constexpr std::uint8_t kFill = 0xAB;

std::array<std::uint8_t, 128> callWithSize(std::uint32_t size) {
    std::array<std::uint8_t, 128> buffer;
    buffer.fill(kFill);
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
    bytes[0] = 56;
    ASSERT_EQ(mprotect(mapped, static_cast<std::size_t>(page), PROT_READ), 0);
    GetFilterInfo(reinterpret_cast<FilterInfo*>(bytes));  // read-only: no write, no crash
    EXPECT_EQ(bytes[4], 0);
    ASSERT_EQ(mprotect(mapped, static_cast<std::size_t>(page), PROT_NONE), 0);
    GetFilterInfo(reinterpret_cast<FilterInfo*>(bytes));  // unreadable: no crash
    munmap(mapped, static_cast<std::size_t>(page));
}

// The whole record as the filter defines it, for a reservation of 56.
std::array<std::uint8_t, 56> fullRecord() {
    std::array<std::uint8_t, 56> record{};
    cssfilter::writeU32(record, 0, 56);
    cssfilter::writeU32(record, 4, 900);
    cssfilter::writeU32(record, 8, 1800);
    cssfilter::writeU32(record, 12, 1);
    cssfilter::writeU16(record, 22, 47);
    return record;
}

// Every reservation from 0 to 64 bytes and the largest one: below 4 nothing
// is written; otherwise exactly the first min(size, 56) bytes of the record,
// with that value in size, even where the cut falls inside a field (the low
// byte of 900 alone for 5, of 47 alone for 23).
TEST(GetFilterInfo, EveryReservationGetsExactlyItsPrefixOfTheRecord) {
    std::vector<std::uint32_t> sizes;
    for (std::uint32_t size = 0; size <= 64; ++size) sizes.push_back(size);
    sizes.push_back(0xFFFFFFFFu);
    for (std::uint32_t size : sizes) {
        const auto b = callWithSize(size);
        const std::uint32_t written = size < 4 ? 0 : std::min<std::uint32_t>(size, 56);
        std::array<std::uint8_t, 128> expected;
        expected.fill(kFill);
        cssfilter::writeU32(expected, 0, size);
        auto record = fullRecord();
        cssfilter::writeU32(record, 0, written);
        std::memcpy(expected.data(), record.data(), written);
        EXPECT_EQ(b, expected) << "size " << size;
    }
}

// A record that ends in front of an inaccessible page: written when the
// clamped size fits in front of the page, left alone when it does not.
TEST(GetFilterInfo, RecordInFrontOfAnInaccessiblePage) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<std::uint8_t*>(mapped);
    ASSERT_EQ(mprotect(bytes + page, page, PROT_NONE), 0);
    struct Case {
        std::size_t room;  // bytes in front of the inaccessible page
        std::uint32_t size;
        bool written;
    };
    for (const Case c : {Case{20, 20, true}, Case{20, 21, false}, Case{20, 56, false}, Case{4, 4, true},
                         Case{4, 100, false}, Case{56, 100, true}, Case{3, 3, false}}) {
        std::uint8_t* at = bytes + page - c.room;
        std::memset(at, kFill, c.room);
        if (c.room >= 4) cssfilter::writeU32(std::span<std::uint8_t>(at, c.room), 0, c.size);
        std::vector<std::uint8_t> before(at, at + c.room);
        GetFilterInfo(reinterpret_cast<FilterInfo*>(at));
        std::vector<std::uint8_t> expected = before;
        if (c.written) {
            auto record = fullRecord();
            const std::uint32_t n = std::min<std::uint32_t>(c.size, 56);
            cssfilter::writeU32(record, 0, n);
            std::memcpy(expected.data(), record.data(), n);
        }
        EXPECT_EQ(std::vector<std::uint8_t>(at, at + c.room), expected) << "room " << c.room << ", size " << c.size;
    }
    munmap(mapped, 2 * page);
}

TEST(GetFilterInfo, RecordLayoutOfThePublicStruct) {
    static_assert(sizeof(FilterInfo) == 56);
    EXPECT_EQ(offsetof(FilterInfo, reserved12), 12u);
    EXPECT_EQ(offsetof(FilterInfo, reserved22), 22u);
    EXPECT_EQ(offsetof(FilterInfo, reserved24), 24u);
}

}  // namespace
