#include "export/host_block_reader.h"

#include <limits>
#include <vector>

#include "export/parent_reduction.h"
#include "base/filter_error.h"
#include "hostdata/host_versions.h"
#include "hostdata/export_container.h"
#include "hostdata/style_record.h"

namespace cssfilter {
namespace {

namespace Header = ExportContainer::Header;
namespace LeadingEntry = ExportContainer::LeadingEntry;
namespace Section = ExportContainer::Section;
namespace StyleTable = ExportContainer::StyleTable;

// Positions are computed in 64 bits so that no sum of host values can wrap,
// even where size_t has 32 bits, and are narrowed only once they are known
// to lie inside the block.
using Position = std::uint64_t;

bool insideBlock(ConstBytes block, Position offset, Position count) {
    return offset <= block.size() && count <= block.size() - offset;
}

void requireInside(ConstBytes block, Position offset, Position count) {
    if (!insideBlock(block, offset, count)) raise(FilterError::BadInput);
}

template <std::unsigned_integral T>
T readInside(ConstBytes block, Position offset) {
    requireInside(block, offset, sizeof(T));
    return readLE<T>(block, static_cast<std::size_t>(offset));
}

// A leading entry: 36 bytes plus the variable part whose length it holds.
Position stepOverEntry(ConstBytes block, Position entry) {
    const auto variable = readInside<std::uint32_t>(block, entry + LeadingEntry::kVariableLength);
    const Position length = LeadingEntry::kFixedBytes + Position{variable};
    requireInside(block, entry, length);
    return entry + length;
}

// A section: a 6-byte head with the name length and the kind, the name, a
// data length and the data. Only sections of the style kind may stand here.
Position stepOverSection(ConstBytes block, Position section) {
    requireInside(block, section, Section::kHeadBytes);
    const auto nameUnits = readInside<std::uint16_t>(block, section + Section::kNameUnits);
    if (readInside<std::uint16_t>(block, section + Section::kKind) != Section::kStyleKind) {
        raise(FilterError::BadInput);
    }
    const Position dataLengthAt = section + Section::kName + 2 * Position{nameUnits};
    const auto dataLength = readInside<std::uint32_t>(block, dataLengthAt);
    const Position end = dataLengthAt + Section::kDataLengthBytes + Position{dataLength};
    requireInside(block, section, end - section);
    return end;
}

}  // namespace

HostHeader readHostHeader(ConstBytes block) {
    if (block.size() <= Header::kBytes) raise(FilterError::BadInput);
    HostHeader header;
    header.version = readU16(block, Header::kVersion);
    header.sectionCount = readU16(block, Header::kSectionCount);
    header.firstSection = readU32(block, Header::kFirstSection);
    header.entryCount = readU16(block, Header::kEntryCount);
    header.firstEntry = readU32(block, Header::kFirstEntry);
    return header;
}

void checkHostHeader(const HostHeader& header) {
    const bool acceptable = header.version >= kLowestHostVersion && header.version <= kHighestHostVersion &&
                            header.sectionCount != 0 &&
                            header.firstSection >= Header::kSmallestSectionOffset;
    if (acceptable) return;
    raise(header.version > kHighestHostVersion ? FilterError::VersionTooNew : FilterError::BadInput);
}

std::size_t findStyleTable(ConstBytes block, const HostHeader& header) {
    Position position = 0;
    if (header.entryCount != 0) {
        position = header.firstEntry;
        for (std::uint16_t i = 0; i < header.entryCount; ++i) position = stepOverEntry(block, position);
    } else {
        position = header.firstSection;
        for (std::uint16_t i = 0; i < header.sectionCount; ++i) position = stepOverSection(block, position);
    }
    requireInside(block, position, 0);
    return static_cast<std::size_t>(position);
}

std::uint64_t firstRecordOffset(ConstBytes block, std::size_t table) {
    return Position{table} + StyleTable::kHeadStart + readU16(block, table + StyleTable::kHeadLength) +
           readU16(block, table + StyleTable::kSecondAreaLength) + readU16(block, table + StyleTable::kThirdAreaLength);
}

StyleRecords copyStyleRecords(ConstBytes block, std::size_t table) {
    const Position tableAt = table;
    if (readInside<std::uint32_t>(block, tableAt + StyleTable::kTableSize) <= StyleTable::kLargestEmptySize) {
        return {};
    }
    requireInside(block, tableAt, StyleTable::kFieldsEnd);
    const std::uint16_t count = readU16(block, table + StyleTable::kRecordCount);
    if (count == 0) return {};
    const Position first = firstRecordOffset(block, table);

    // Every record must hold its fixed part and lie inside the block; a
    // record size of 0 would otherwise keep the walk in one place. The name
    // is not measured against the record here: it is read up to its zero
    // unit, which may come before nameBytes says, and only the styles that
    // are exported read it at all (see readStyleName).
    std::vector<std::size_t> starts;
    starts.reserve(std::size_t{count} + 1);
    Position position = first;
    bool basedOnAny = false;
    for (std::uint16_t i = 0; i < count; ++i) {
        const auto recordSize = readInside<std::uint32_t>(block, position + StyleRecord::kRecordSize);
        if (recordSize < StyleRecord::kFixedBytes) raise(FilterError::BadInput);
        requireInside(block, position, recordSize);
        const auto parentIndex = readI16(block, static_cast<std::size_t>(position) + StyleRecord::kParentIndex);
        basedOnAny = basedOnAny || parentIndex >= kFirstParentIndex;
        starts.push_back(static_cast<std::size_t>(position - first));
        position += recordSize;
    }
    starts.push_back(static_cast<std::size_t>(position - first));

    const auto from = static_cast<std::size_t>(first);
    const ConstBytes records = block.subspan(from, static_cast<std::size_t>(position) - from);
    // Only a record based on another one can be reduced, which changes it.
    return StyleRecords(records, std::move(starts), basedOnAny);
}

}  // namespace cssfilter
