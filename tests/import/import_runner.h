// Running WF_Import in tests: narrow or UTF-16 text in, the returned block
// copied out, freed and decoded; plus the record of a single-rule sheet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cssfilter.h"
#include "platform/test_hooks.h"
#include "support/host_block_builder.h"
#include "support/record_decoder.h"

namespace cssfilter::test_support {

inline HGLOBAL untouchedImportHandle() { return reinterpret_cast<HGLOBAL>(static_cast<std::intptr_t>(0x5EED)); }

struct ImportResult {
    std::uint16_t code = 0;
    bool blockStored = false;  // outBlock was written
    unsigned blockLocks = 0;   // lock count of the returned block
    std::size_t blockSize = 0;
    Bytes block;
    DecodedBlock decoded;
};

// Imports the bytes of `text` exactly as given (the caller supplies the
// terminating zero byte or unit) and frees the returned block. With
// `memorySuccesses` >= 0, global memory fails after that many calls during
// the import (and only then).
inline ImportResult importBytes(const char* text, long memorySuccesses = -1) {
    ImportResult result;
    HGLOBAL out = untouchedImportHandle();
    if (memorySuccesses >= 0) platform_testing::failGlobalMemoryAfter(memorySuccesses);
    result.code = WF_Import(0, 0, text, &out, 0, 0);
    if (memorySuccesses >= 0) platform_testing::resetGlobalMemoryFailures();
    if (out != untouchedImportHandle()) {
        result.blockStored = true;
        result.blockLocks = platform_testing::globalLockCount(out);
        result.block = globalBlockBytes(out);
        result.blockSize = GlobalSize(out);
        GlobalFree(out);
        result.decoded = decodeImportBlock(result.block);
    }
    return result;
}

inline ImportResult importCss(const std::string& css, long memorySuccesses = -1) {
    return importBytes(css.c_str(), memorySuccesses);
}

// UTF-16 with a byte-order mark, both zero bytes of the terminator included.
enum class Utf16Order { Little, Big };
inline std::string utf16Text(const std::u16string& text, Utf16Order order) {
    std::string bytes;
    auto put = [&](char16_t unit) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        if (order == Utf16Order::Little) {
            bytes += low;
            bytes += high;
        } else {
            bytes += high;
            bytes += low;
        }
    };
    put(0xFEFF);
    for (char16_t unit : text) put(unit);
    put(0);
    return bytes;
}

// An attribute record as {attrSize, attrType, attrCode, valueType[, value]};
// the value is an i32 or a u8 as valueType says, and the frame of a display
// record is left out (tests look at it through DecodedAttribute::frame).
struct Attr {
    std::uint32_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t code = 0;
    std::uint32_t valueType = 0;
    std::optional<std::int64_t> value;

    Attr(std::uint32_t s, std::uint32_t t, std::uint32_t c, std::uint32_t v)
        : size(s), type(t), code(c), valueType(v) {}
    Attr(std::uint32_t s, std::uint32_t t, std::uint32_t c, std::uint32_t v, std::int64_t x)
        : size(s), type(t), code(c), valueType(v), value(x) {}
    bool operator==(const Attr&) const = default;
};

inline void PrintTo(const Attr& a, std::ostream* out) {
    *out << "{" << a.size << ", " << a.type << ", " << a.code << ", " << a.valueType;
    if (a.value) *out << ", " << *a.value;
    *out << "}";
}

inline std::vector<Attr> attrs(const DecodedRecord& record) {
    std::vector<Attr> list;
    for (const DecodedAttribute& a : record.attributes) {
        if (a.intValue) {
            list.emplace_back(a.size, a.type, a.code, a.valueType, *a.intValue);
        } else if (a.byteValue) {
            list.emplace_back(a.size, a.type, a.code, a.valueType, *a.byteValue);
        } else {
            list.emplace_back(a.size, a.type, a.code, a.valueType);
        }
    }
    return list;
}

// The one record of a sheet that must give exactly one; fails the test
// otherwise.
inline DecodedRecord importOne(const std::string& css) {
    const ImportResult result = importCss(css);
    EXPECT_EQ(result.code, 0) << css;
    EXPECT_TRUE(result.decoded.problems.empty()) << css << ": " << result.decoded.problems.front();
    EXPECT_EQ(result.decoded.records.size(), 1u) << css;
    if (result.decoded.records.size() != 1) return {};
    return result.decoded.records.front();
}

}  // namespace cssfilter::test_support
