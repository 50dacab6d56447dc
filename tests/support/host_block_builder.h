// Builds host style data for the tests, the fuzzers and the benchmarks:
// style records from their typed fields (hostdata/style_record.h), attribute
// records and frames, the importer's block around records, the export
// container around them (layout A with leading entries, or layout B with
// sections, then the style table), and movable global-memory blocks holding
// the bytes. Every value can be set, including ones that lie about sizes and
// counts, so that bad host data can be built as easily as good. Nothing here
// needs the test framework.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cssfilter.h"
#include "hostdata/attribute_record.h"
#include "hostdata/frame_record.h"
#include "hostdata/style_record.h"

namespace cssfilter::test_support {

using Bytes = std::vector<std::uint8_t>;

// One StyleRecord: the fields of its fixed part, its name and what follows
// it. The presets are what the importer writes for a style whose attributes
// it converted but which declares nothing: a paragraph style with no text
// color, no backgrounds, the "no border" border flags, list start 1.
struct StyleFields : StyleRecordFields {
    StyleFields();

    std::u16string name;
    Bytes attributes;  // attribute records after the name
    // The record's own size fields, which stand in for those of the fixed
    // part: by default the name's units and its zero, in bytes, and the
    // bytes built.
    std::optional<std::uint16_t> nameBytes;
    std::optional<std::uint32_t> recordSize;
    // faceNameW: when empty, faceName widened byte by byte.
};

// A character style "Strong": bold, nothing else.
StyleFields strongCharacterStyle();

// 274 fixed bytes, the name and its zero unit, then `attributes`. Raises
// std::invalid_argument for a face name longer than 32.
Bytes buildStyleRecord(const StyleFields& fields);

// An attribute record's head and value (16, 17 or 20 bytes); attrSize as
// given, so a display head of 100 is followed by nothing.
Bytes attributeBytes(const AttributeFields& fields);
// A display record with the frame that follows its head: 100 bytes.
Bytes framedDisplayBytes(std::uint32_t displayCode, const FrameFields& frame);

// The importer's block: {totalBytes, 12, recordCount}, then the records.
Bytes buildImporterBlock(const std::vector<Bytes>& records);

// A leading entry of layout A: 36 bytes plus its variable part.
struct LeadingEntry {
    Bytes variablePart;
    std::optional<std::uint32_t> variableLength;  // default: variablePart's size
};

// A section of layout B.
struct Section {
    std::u16string name;
    std::uint16_t kind = 2;
    std::uint16_t field4 = 0;
    Bytes data;
    std::optional<std::uint16_t> nameUnits;     // default: name's size
    std::optional<std::uint32_t> dataLength;    // default: data's size
};

inline LeadingEntry entryOf(Bytes variablePart = {}, std::optional<std::uint32_t> variableLength = {}) {
    LeadingEntry entry;
    entry.variablePart = std::move(variablePart);
    entry.variableLength = variableLength;
    return entry;
}

inline Section sectionOf(std::u16string name, std::uint16_t kind = 2, Bytes data = {}) {
    Section section;
    section.name = std::move(name);
    section.kind = kind;
    section.data = std::move(data);
    return section;
}

struct HostBlockSpec {
    std::uint16_t version = 1800;
    // Layout A when there are leading entries, else layout B.
    std::vector<LeadingEntry> entries;
    std::vector<Section> sections = {Section{}};
    Bytes gap;  // between the header and the first entry or section

    // Header values; by default they describe what was built. Layout A
    // still needs a section count and a first-section offset that pass the
    // header checks: 1 and 14.
    std::optional<std::uint16_t> sectionCount;
    std::optional<std::uint32_t> firstSection;
    std::optional<std::uint16_t> entryCount;
    std::optional<std::uint32_t> firstEntry;

    // The style table: 8 bytes ending with the table size, a head of
    // headLength bytes from table offset 8 (at least 34, to hold the area
    // lengths and the record count), the second and third areas, the records.
    std::uint16_t headLength = 34;
    std::optional<std::uint16_t> headLengthField;  // default: headLength
    std::uint16_t secondArea = 0;
    std::uint16_t thirdArea = 0;
    std::optional<std::uint32_t> tableSize;    // default: the whole table's bytes
    std::optional<std::uint16_t> recordCount;  // default: records' count
    std::vector<Bytes> records;  // copied as they are, back to back
    Bytes trailer;  // after the last record
};

Bytes buildHostBlock(const HostBlockSpec& spec);

// A block of layout B with one section and these records.
Bytes hostBlockOf(const std::vector<StyleFields>& styles);

// A new movable global-memory block holding `bytes`; the caller frees it.
HGLOBAL toGlobalBlock(const Bytes& bytes);

// The same, freed when the object goes.
class GlobalBlock {
public:
    explicit GlobalBlock(const Bytes& bytes) : handle_(toGlobalBlock(bytes)) {}
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    ~GlobalBlock() { GlobalFree(handle_); }
    HGLOBAL handle() const { return handle_; }

private:
    HGLOBAL handle_;
};

// A copy of a block's bytes.
Bytes globalBlockBytes(HGLOBAL block);

}  // namespace cssfilter::test_support
