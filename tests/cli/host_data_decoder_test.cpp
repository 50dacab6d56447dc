// The host data tools in-process: telling the two containers apart,
// wrapping an importer block for export, and decoding data that is cut off
// or corrupted at any byte without ever reading past it.
#include <gtest/gtest.h>

#include "host_data_fixtures.h"
#include "base/little_endian.h"
#include "tools/hostblock/container_wrapper.h"
#include "tools/hostblock/decode_error.h"
#include "tools/hostblock/decoded_block.h"
#include "tools/hostblock/host_data_kind.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter_cli_test {
namespace {

using namespace cssfilter::hostblock;
using cssfilter::ConstBytes;

// Face names are in the ANSI code page: Windows-1252, whose bytes 0x80 to
// 0x9F are letters and signs, but for five that stand for themselves.
TEST(TextEncoding, AnsiFaceNamesAsUtf8) {
    EXPECT_EQ(cssfilter::hostblock::ansiToUtf8("Caf\xE9 \x80\x9F\x81"), "Caf\u00E9 \u20AC\u0178\u0081");
    EXPECT_EQ(cssfilter::hostblock::ansiToUtf8(std::string_view("ab\0cd", 5)), "ab");
}

TEST(HostDataKind, TwelveAtByteFourMarksAnImporterBlock) {
    EXPECT_EQ(classifyHostData(importerBlockOf({})), HostDataKind::ImporterBlock);
    EXPECT_EQ(classifyHostData(importerBlockOf({strongStyle()})), HostDataKind::ImporterBlock);
    EXPECT_EQ(classifyHostData(exportContainerOf({strongStyle()})), HostDataKind::ExportContainer);
    // Too short to say: left to the container checks of export.
    EXPECT_EQ(classifyHostData(Bytes{12, 0, 0, 0, 12, 0, 0}), HostDataKind::ExportContainer);
}

TEST(ContainerWrapper, PutsTheRecordsBehindTheSmallestContainerExportReads) {
    const Bytes block = importerBlockOf({strongStyle(), framedCellStyle()});
    const Bytes wrapped = wrapImporterBlock(block);
    const ConstBytes w(wrapped);
    ASSERT_EQ(wrapped.size(), 66 + block.size() - 12);
    EXPECT_EQ(cssfilter::readU16(w, 0), 1800);  // version
    EXPECT_EQ(cssfilter::readU16(w, 2), 1);     // one section
    EXPECT_EQ(cssfilter::readU32(w, 4), 14u);   // first section
    EXPECT_EQ(cssfilter::readU16(w, 8), 0);     // no leading entries: layout B
    EXPECT_EQ(cssfilter::readU16(w, 14 + 2), 2);  // section kind
    EXPECT_EQ(cssfilter::readU32(w, 24 + 4), wrapped.size() - 24);  // table size
    EXPECT_EQ(cssfilter::readU16(w, 24 + 8), 34);  // head length
    EXPECT_EQ(cssfilter::readU16(w, 24 + 40), 2);  // record count
    EXPECT_TRUE(std::equal(block.begin() + 12, block.end(), wrapped.begin() + 66));
    // The decoder finds the same styles in both.
    EXPECT_EQ(decodeHostData(wrapped).styles.size(), 2u);
    EXPECT_FALSE(decodeHostData(wrapped).error);
}

// The two-step form, which the command uses to make the container in a
// movable block: the same bytes, in memory of the caller's exact size.
TEST(ContainerWrapper, WritingIntoTheCallersMemoryGivesTheSameContainer) {
    const Bytes block = importerBlockOf({strongStyle(), framedCellStyle()});
    // Bytes after totalBytes are not records and stay out of the container.
    Bytes padded = block;
    padded.insert(padded.end(), 5, 0xEE);
    const std::size_t size = wrappedContainerBytes(padded);
    ASSERT_EQ(size, wrapImporterBlock(block).size());
    Bytes into(size, 0);
    writeWrappedContainer(padded, cssfilter::MutableBytes(into));
    EXPECT_EQ(into, wrapImporterBlock(block));
    Bytes tooSmall(size - 1, 0);
    EXPECT_THROW(writeWrappedContainer(block, cssfilter::MutableBytes(tooSmall)), DecodeError);
    EXPECT_THROW(wrappedContainerBytes(Bytes(11, 0)), DecodeError);
}

// In the block's own memory, grown to the container's size: the records
// move back over what the head needs, and the bytes are those of the copy.
TEST(ContainerWrapper, WrappingInPlaceGivesTheSameContainer) {
    for (const Bytes& block : {importerBlockOf({}), importerBlockOf({strongStyle()}),
                               importerBlockOf({strongStyle(), framedCellStyle(), strongStyle()})}) {
        SCOPED_TRACE(block.size());
        const Bytes expected = wrapImporterBlock(block);
        Bytes memory = block;
        memory.resize(expected.size(), 0xEE);  // what the growth left there must not matter
        wrapImporterBlockInPlace(cssfilter::MutableBytes(memory), block.size());
        EXPECT_EQ(memory, expected);
    }
    Bytes block = importerBlockOf({strongStyle()});
    Bytes wrongSize = block;
    wrongSize.resize(block.size() + 10, 0);
    EXPECT_THROW(wrapImporterBlockInPlace(cssfilter::MutableBytes(wrongSize), block.size()), DecodeError);
    EXPECT_THROW(wrapImporterBlockInPlace(cssfilter::MutableBytes(block), block.size() + 1), DecodeError);
}

TEST(ContainerWrapper, RefusesAnImporterBlockWhoseHeaderIsUnsound) {
    const Bytes good = importerBlockOf({strongStyle()});
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    for (const Case& c : {Case{"totalBytes past the data", 0, 5000}, Case{"totalBytes below 12", 0, 4},
                          Case{"headerBytes not 12", 4, 16}, Case{"more records than 16 bits count", 8, 70000}}) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        cssfilter::writeU32(bad, c.offset, c.value);
        EXPECT_THROW(wrapImporterBlock(bad), DecodeError);
    }
    EXPECT_THROW(wrapImporterBlock(Bytes(11, 0)), DecodeError);
}

// The decoder is given every prefix of the data in a buffer of exactly that
// size (an overrun would be caught by the sanitizer builds), and must stop
// with an error inside it.
void expectEveryPrefixStopsInside(const Bytes& whole) {
    ASSERT_FALSE(decodeHostData(whole).error) << decodeHostData(whole).error->what();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        const DecodedBlock decoded = decodeHostData(prefix);
        ASSERT_TRUE(decoded.error) << "prefix of " << size << " bytes decoded without complaint";
        EXPECT_LE(decoded.error->offset(), size) << decoded.error->what();
    }
}

TEST(HostDataDecoder, StopsInsideEveryTruncatedImporterBlock) {
    expectEveryPrefixStopsInside(importerBlockOf({strongStyle(), framedCellStyle()}));
}

TEST(HostDataDecoder, StopsInsideEveryTruncatedExportContainer) {
    expectEveryPrefixStopsInside(exportContainerOf({strongStyle(), framedCellStyle()}));
}

TEST(HostDataDecoder, SurvivesAnyByteSetToExtremes) {
    for (const Bytes& whole : {importerBlockOf({strongStyle(), framedCellStyle()}),
                               exportContainerOf({framedCellStyle(), strongStyle()})}) {
        for (std::size_t at = 0; at < whole.size(); ++at) {
            for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
                Bytes changed = whole;
                changed[at] = value;
                const DecodedBlock decoded = decodeHostData(changed);
                if (decoded.error) {
                    EXPECT_LE(decoded.error->offset(), changed.size())
                        << "byte " << at << " set to " << int{value} << ": " << decoded.error->what();
                }
            }
        }
    }
}

TEST(HostDataDecoder, KeepsTheRecordsBeforeTheFault) {
    Bytes block = importerBlockOf({strongStyle(), framedCellStyle()});
    cssfilter::writeU32(block, 300 + 284, 8);  // the second record's first attrSize
    const DecodedBlock decoded = decodeHostData(block);
    ASSERT_TRUE(decoded.error);
    EXPECT_EQ(decoded.error->offset(), 584u);
    ASSERT_EQ(decoded.styles.size(), 2u);  // the second record's fixed part was sound
    EXPECT_EQ(decoded.styles[1].name, "Cell");
    EXPECT_TRUE(decoded.styles[1].attributes.empty());
}

TEST(HostDataDecoder, NamesTheParentOfAStyle) {
    StyleFields child = strongStyle();
    child.name = u"Child";
    child.parentIndex = 1;
    StyleFields orphan = strongStyle();
    orphan.name = u"Orphan";
    orphan.parentIndex = 9;
    const DecodedBlock decoded = decodeHostData(exportContainerOf({strongStyle(), child, orphan}));
    ASSERT_EQ(decoded.styles.size(), 3u);
    auto parentText = [](const DecodedStyle& style) {
        for (const DecodedField& f : style.fields) {
            if (f.name == "parentIndex") return f.readable;
        }
        return std::string();
    };
    EXPECT_EQ(parentText(decoded.styles[0]), "0 (none)");
    EXPECT_EQ(parentText(decoded.styles[1]), "1 (\"Strong\")");
    EXPECT_EQ(parentText(decoded.styles[2]), "9 (no such style)");
}

}  // namespace
}  // namespace cssfilter_cli_test
