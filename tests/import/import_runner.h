// Running WF_Import in tests: narrow or UTF-16 text in, the returned block
// copied out, freed and decoded; plus the record of a single-rule sheet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
// terminating zero byte or unit) and frees the returned block.
inline ImportResult importBytes(const char* text) {
    ImportResult result;
    HGLOBAL out = untouchedImportHandle();
    result.code = WF_Import(0, 0, text, &out, 0, 0);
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

inline ImportResult importCss(const std::string& css) { return importBytes(css.c_str()); }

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
