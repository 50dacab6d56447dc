// Builds host style data for tests: style records from named fields, the
// export container around them (layout A with leading entries, or layout B
// with sections, then the style table), and movable global-memory blocks
// holding the bytes. Every value can be set, including ones that lie about
// sizes and counts, so that bad host data can be built as easily as good.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cssfilter.h"

namespace cssfilter::test_support {

using Bytes = std::vector<std::uint8_t>;

// One StyleRecord. The presets are what the importer writes for a style
// whose attributes it converted but which declares nothing: no text color,
// no backgrounds, the "no border" border flags, list start 1.
struct StyleFields {
    std::u16string name;
    std::uint16_t kind = 1;
    std::int16_t parentIndex = 0;
    std::int16_t fontSize = 0;
    std::uint16_t fontWeight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::string faceName;        // ANSI bytes, at most 32 (unterminated when 32)
    std::u16string faceNameW;    // empty: faceName widened byte by byte
    std::uint32_t textColor = 0x40000000;
    std::uint32_t backColor = 0x50000000;
    std::uint16_t paraFlags = 0;
    std::int16_t leftIndent = 0;
    std::int16_t rightIndent = 0;
    std::int16_t firstIndent = 0;
    std::int16_t spaceBefore = 0;
    std::int16_t spaceAfter = 0;
    std::uint16_t lineSpacing = 0;
    std::uint16_t borderFlags = 0x200;
    std::uint16_t borderWidth = 0;
    std::uint16_t borderSpace = 0;
    std::uint16_t listType = 0;
    std::uint16_t listStart = 1;
    std::uint8_t listField216 = 0;
    std::uint16_t listField217 = 0;
    std::uint16_t listField219 = 0;
    std::uint16_t listField221 = 0;
    std::uint16_t listField223 = 0;
    std::uint16_t listField226 = 0;
    std::uint16_t bulletChar = 0;
    std::uint32_t borderColor = 0;
    std::uint32_t paraBackColor = 0x50000000;
    std::uint32_t charMask = 0;
    std::uint32_t paraMask = 0;
    Bytes attributes;                         // attribute records after the name
    std::optional<std::uint16_t> nameBytes;   // default: the name's units and its zero, in bytes
    std::optional<std::uint32_t> recordSize;  // default: the bytes built
};

// 274 fixed bytes, the name and its zero unit, then `attributes`.
Bytes buildStyleRecord(const StyleFields& fields);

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
    std::vector<Bytes> records;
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
