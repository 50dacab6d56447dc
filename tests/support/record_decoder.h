// Reads an import block back for tests: the 12-byte header, each style
// record's fixed fields, its name and its attribute records (with the frame
// of a display record), and a list of everything that does not add up, so
// that a test can check structure and fields separately and print a
// readable dump when a comparison fails.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/host_block_builder.h"

namespace cssfilter::test_support {

// Sides left, top, right, bottom.
struct DecodedFrame : FrameFields {
    Bytes bytes;  // all 84
};

struct DecodedAttribute {
    std::uint32_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t code = 0;
    std::uint32_t valueType = 0;
    std::optional<std::int32_t> intValue;   // valueType 3
    std::optional<std::uint8_t> byteValue;  // valueType 17
    std::optional<DecodedFrame> frame;      // display record of size 100
};

struct DecodedRecord {
    Bytes bytes;  // the whole record
    StyleRecordFields fields;  // of the fixed part
    std::uint32_t recordSize = 0;
    std::uint16_t nameBytes = 0;
    std::u16string name;  // without the terminating zero unit
    std::vector<DecodedAttribute> attributes;

    // Fields of the fixed part by offset (hostdata/style_record.h).
    std::uint8_t u8(std::size_t offset) const;
    std::uint16_t u16(std::size_t offset) const;
    std::int16_t i16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;

    std::uint16_t kind() const;
    std::uint32_t charMask() const;
    std::uint32_t paraMask() const;
    const std::string& faceName() const { return fields.faceName; }
    const std::u16string& faceNameW() const { return fields.faceNameW; }

    // The attribute records of one type, in order.
    std::vector<DecodedAttribute> attributesOfType(std::uint32_t type) const;
    // The types of all attribute records, in order.
    std::vector<std::uint32_t> attributeTypes() const;
};

struct DecodedBlock {
    std::uint32_t totalBytes = 0;
    std::uint32_t headerBytes = 0;
    std::uint32_t recordCount = 0;
    std::vector<DecodedRecord> records;
    // Sizes and counts that do not add up; empty for a well-formed block.
    std::vector<std::string> problems;

    const DecodedRecord* find(const std::u16string& name) const;
};

DecodedBlock decodeImportBlock(const Bytes& block);

// A readable dump of one record's set fields and attribute records.
std::string describeRecord(const DecodedRecord& record);

// The UTF-16 name of an ASCII text.
std::u16string asciiName(const std::string& text);

}  // namespace cssfilter::test_support

namespace cssfilter {

// How a test failure shows a record's fields: every field of the layout,
// name=value, the face names as text.
void PrintTo(const StyleRecordFields& fields, std::ostream* out);

}  // namespace cssfilter
