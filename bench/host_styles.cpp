/*
 * Makes the host blocks that the export benchmarks read, either from the records of an import or
 * from generated style fields. Both ways collect complete records in a spec and leave the layout
 * of the block to buildHostBlock. Generated fields depend only on the record's index and the
 * chained flag, so equal arguments describe equal styles.
 */
#include "host_styles.h"

#include <algorithm>
#include <stdexcept>

#include "base/little_endian.h"
#include "hostdata/style_record.h"
#include "support/host_block_builder.h"

namespace cssfilter::bench {
namespace {

namespace ts = cssfilter::test_support;

// Three 32-bit fields: the bytes in use at 0, the offset of the first record at 4 and the record
// count at 8.
constexpr std::size_t kImporterHeaderBytes = 12;

// Turns each char into one UTF-16 unit without decoding, which is right for ASCII such as the
// generated names.
std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Whether the record's name holds a character that no selector may hold.
bool nameRefusedByExport(ConstBytes record) {
    // The name's length is stored in bytes, two per unit; the loop also stops at the record's end
    // if that length is too large.
    const std::size_t units = readU16(record, StyleRecord::kNameBytes) / 2;
    for (std::size_t i = 0; i < units && StyleRecord::kName + 2 * i + 1 < record.size(); ++i) {
        switch (readU16(record, StyleRecord::kName + 2 * i)) {
            case '#': case '{': case '}': case '/': case '@': case '\\': return true;
            default: break;
        }
    }
    return false;
}

}  // namespace

std::uint32_t importerRecordCount(const Bytes& importerBlock) {
    if (importerBlock.size() < kImporterHeaderBytes) return 0;
    return readU32(ConstBytes(importerBlock), 8);
}

Bytes exportContainerOfImport(const Bytes& importerBlock, std::size_t maxRecords) {
    const ConstBytes block(importerBlock);
    if (block.size() < kImporterHeaderBytes) throw std::invalid_argument("importer block too small");
    // The block may be larger than the part in use, and a stated use beyond the real size is cut
    // down to it.
    const std::size_t used = std::min<std::size_t>(readU32(block, 0), block.size());
    ts::HostBlockSpec spec;
    std::size_t offset = readU32(block, 4);
    const std::size_t records = readU32(block, 8);
    for (std::size_t i = 0; i < records && spec.records.size() < maxRecords; ++i) {
        // The fixed part must fit before the size field inside it is read.
        if (offset + StyleRecord::kFixedBytes > used) throw std::invalid_argument("bad record");
        const std::uint32_t size = readU32(block, offset + StyleRecord::kRecordSize);
        // A size below the fixed part, such as 0, would keep the offset from moving past the
        // record.
        if (size < StyleRecord::kFixedBytes || offset + size > used) throw std::invalid_argument("bad record");
        if (!nameRefusedByExport(block.subspan(offset, size))) {
            spec.records.emplace_back(importerBlock.begin() + static_cast<std::ptrdiff_t>(offset),
                                      importerBlock.begin() + static_cast<std::ptrdiff_t>(offset + size));
        }
        // Refused records are stepped over as well; they do not count towards maxRecords.
        offset += size;
    }
    return ts::buildHostBlock(spec);
}

Bytes generatedStyles(std::size_t count, bool chained) {
    static const char* const kFaces[] = {"Arial", "Times New Roman", "Courier New", "Verdana"};
    ts::HostBlockSpec spec;
    spec.records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        ts::StyleFields style;
        style.name = widen("Style " + std::to_string(i + 1));
        style.kind = i % 2 == 0 ? 1 : 2;
        // Chained records get 0, 1, 2 and so on; from index 32767 onwards they share that value,
        // the largest the signed 16-bit field holds.
        style.parentIndex = chained ? static_cast<std::int16_t>(std::min<std::size_t>(i, 32767)) : 0;
        // Runs from -160 to -300 in steps of 20: index 3 gives -220.
        style.fontSize = static_cast<std::int16_t>(-(160 + 20 * static_cast<int>(i % 8)));
        style.fontWeight = i % 3 == 0 ? 700 : 400;
        style.italic = static_cast<std::uint8_t>(i % 5 == 0);
        style.underline = static_cast<std::uint8_t>(i % 7 == 0);
        // The face changes after every third record and the four repeat after twelve.
        style.faceName = kFaces[(i / 3) % 4];
        // The multiplier scatters neighbouring indexes over the 24 bits kept: index 1 gives
        // 0x3779B1.
        style.textColor = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
        // The index modulo 4 fills the top two bits, so index 3 gives 0xC020.
        style.paraFlags = static_cast<std::uint16_t>(((i % 4) << 14) | 0x20);
        style.leftIndent = static_cast<std::int16_t>(20 * (i % 10));
        style.spaceAfter = static_cast<std::int16_t>(120 * (i % 3));
        style.lineSpacing = i % 4 == 0 ? 150 : 0;
        style.charMask = 0x1BF;
        spec.records.push_back(ts::buildStyleRecord(style));
    }
    return ts::buildHostBlock(spec);
}

Bytes globalBlockBytes(HGLOBAL block) { return ts::globalBlockBytes(block); }

HGLOBAL toGlobalBlock(const Bytes& bytes) { return ts::toGlobalBlock(bytes); }

}  // namespace cssfilter::bench
