// The reader's scratch buffer: inside itself up to its inline size, on the
// heap beyond, and in either case as many bytes as asked for.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>

#include "reader/small_buffer.h"

namespace cssfilter {
namespace {

template <std::size_t N>
bool isInside(const SmallBuffer<N>& buffer, const char* data) {
    const auto* const begin = reinterpret_cast<const char*>(&buffer);
    return std::less_equal<const char*>()(begin, data) &&
           std::less<const char*>()(data, begin + sizeof buffer);
}

TEST(SmallBuffer, InlineUpToItsSizeHeapBeyond) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16}}) {
        SmallBuffer<16> buffer(size);
        EXPECT_TRUE(isInside(buffer, buffer.data())) << size;
    }
    SmallBuffer<16> large(17);
    EXPECT_FALSE(isInside(large, large.data()));
    // Every byte asked for can be written and read back.
    std::memset(large.data(), 'x', 17);
    EXPECT_EQ(large.data()[16], 'x');
}

}  // namespace
}  // namespace cssfilter
