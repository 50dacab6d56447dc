// Host style data read into typed records: the container around them (the
// importer's block, or the export container with its leading entries or
// sections and its style table), and each style record with its fixed
// fields (hostdata/style_record.h), its name, its attribute records and
// their frames, every part with its byte offset in the data.
//
// The reader checks every read against the data and against what holds the
// part (a record's attribute records end by its recordSize, an importer
// block's records by its totalBytes). It reads as far as the data makes
// sense and keeps what came before the first fault, with the fault itself
// in `error`: the command's dump shows both, and the C API
// (cssfilter_records.h) refuses any data with a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "hostdata/attribute_record.h"
#include "hostdata/frame_record.h"
#include "hostdata/style_record.h"
#include "records/host_data_kind.h"
#include "records/records_error.h"

namespace cssfilter::records {

struct ImporterHeader {
    std::uint32_t totalBytes = 0;
    std::uint32_t headerBytes = 0;
    std::uint32_t recordCount = 0;
};

struct ContainerHeader {
    std::uint16_t version = 0;
    std::uint16_t sectionCount = 0;
    std::uint32_t firstSection = 0;
    std::uint16_t entryCount = 0;
    std::uint32_t firstEntry = 0;

    // Leading entries select layout A, none layout B.
    char layout() const { return entryCount != 0 ? 'A' : 'B'; }
    // What export checks of the header, whatever the layout.
    bool exportAccepts() const;
};

// A leading entry of layout A: 36 bytes and a variable part.
struct LeadingEntryItem {
    std::size_t offset = 0;
    std::uint32_t variableLength = 0;
};

// A section of layout B.
struct SectionItem {
    std::size_t offset = 0;
    std::uint16_t nameUnits = 0;
    std::uint16_t kind = 0;
    std::uint16_t field4 = 0;
    std::u16string name;  // up to its first zero unit
    std::size_t dataLengthOffset = 0;
    std::uint32_t dataLength = 0;
};

// The lengths in the head of a style table that holds styles.
struct StyleTableAreas {
    std::uint16_t headLength = 0;
    std::uint16_t secondAreaLength = 0;
    std::uint16_t thirdAreaLength = 0;
    std::uint16_t recordCount = 0;
    std::size_t firstRecord = 0;  // offset in the data
};

struct StyleTableItem {
    std::uint32_t tableSize = 0;
    std::optional<StyleTableAreas> areas;  // absent when the table size says "no styles"
};

struct AttributeEntry {
    std::size_t offset = 0;
    AttributeFields fields;
    bool hasValue = false;            // valueType 3 or 17
    std::optional<FrameFields> frame;  // a display record of 100 bytes or more without a value
    std::size_t unusedBytes = 0;      // of attrSize, beyond the head, the value and the frame
};

struct StyleEntry {
    std::size_t offset = 0;  // of the record in the data
    StyleRecordFields fields;
    std::u16string name;         // up to its zero unit, at most nameBytes / 2 units
    bool nameTerminated = true;  // a zero unit ended the name within nameBytes
    std::vector<AttributeEntry> attributes;
};

struct HostRecords {
    HostDataKind kind = HostDataKind::ImporterBlock;
    std::size_t dataBytes = 0;
    std::optional<ImporterHeader> importerHeader;
    std::optional<ContainerHeader> containerHeader;
    std::vector<LeadingEntryItem> entries;
    std::vector<SectionItem> sections;
    std::optional<std::size_t> styleTableOffset;  // where the items end, once they are stepped over
    std::optional<StyleTableItem> styleTable;     // once its size is read
    std::vector<StyleEntry> styles;  // style number n (counted from 1) is styles[n - 1]
    std::optional<RecordsError> error;
};

// An importer block or an export container (classifyHostData). Never raises
// for bad data: the first fault ends the walk and is kept in `error`.
HostRecords readHostData(ConstBytes data);

// The style that `style.fields.parentIndex` names, if it is one of `records`.
const StyleEntry* parentOf(const HostRecords& records, const StyleEntry& style);

}  // namespace cssfilter::records
