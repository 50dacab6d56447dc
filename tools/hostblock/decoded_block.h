// Host style data decoded for display: every container and record field
// under the name of the record layout, with its raw value, its offset and a
// text in human units. Renderers (text, JSON) walk this structure; nothing
// in it points into the data it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/hostblock/decode_error.h"
#include "tools/hostblock/host_data_kind.h"

namespace cssfilter::hostblock {

// A raw value: an integer, a text (UTF-8) or a list of integers (per side).
using RawValue = std::variant<std::int64_t, std::string, std::vector<std::int64_t>>;

struct DecodedField {
    std::string name;      // the layout's field name: "fontSize", "borderWidths"
    std::size_t offset;    // byte offset in the data
    RawValue raw;
    std::string readable;  // "12pt", "#FF0000", "center"
};

struct DecodedFrame {
    std::size_t offset;
    std::uint32_t frameMask;
    std::vector<DecodedField> fields;  // frameMask first, then the fields it marks
};

struct DecodedAttribute {
    std::size_t offset;
    std::uint32_t attrSize;
    std::uint32_t attrType;
    std::uint32_t attrCode;
    std::uint32_t valueType;
    std::optional<std::int64_t> attrValue;
    std::string typeName;   // "margin-left"
    std::string codeName;   // "twips", "table-cell"; empty when the type has none
    std::string readable;   // the value in its unit, or the code's name
    std::optional<DecodedFrame> frame;
    std::size_t extraBytes = 0;  // bytes of attrSize beyond the head, value and frame
};

struct DecodedStyle {
    std::size_t index;   // counted from 1 in record order
    std::size_t offset;  // of the record in the data
    std::uint32_t recordSize;
    std::uint16_t kind;
    std::int16_t parentIndex;
    std::string name;            // UTF-8
    bool nameTerminated = true;  // a zero unit ended the name within nameBytes
    std::uint32_t charMask;
    std::uint32_t paraMask;
    // The fields that are always meaningful and those whose mask bit is set,
    // in the order of the layout.
    std::vector<DecodedField> fields;
    std::vector<DecodedAttribute> attributes;
};

// A leading entry (layout A) or a section (layout B) of a container.
struct DecodedItem {
    std::string what;  // "entry" or "section"
    std::size_t offset;
    std::vector<DecodedField> fields;
};

struct DecodedBlock {
    HostDataKind kind;
    std::size_t dataBytes;
    std::vector<DecodedField> header;
    // Export containers only.
    char layout = 0;  // 'A' or 'B'
    std::vector<DecodedItem> items;
    std::optional<std::size_t> styleTableOffset;
    std::vector<DecodedField> styleTable;
    // Both.
    std::vector<DecodedStyle> styles;
    // Remarks that are no decoding failure: what export would refuse, bytes
    // outside the block.
    std::vector<std::string> notes;
    // Where decoding stopped, if it did; everything before it is above.
    std::optional<DecodeError> error;
};

// Decodes an importer block or an export container (classifyHostData).
// Never raises for bad data: a failure ends the walk and is kept in `error`.
DecodedBlock decodeHostData(ConstBytes data);

// The name of the style `parentIndex` refers to, if it is one of `styles`.
const DecodedStyle* parentOf(const DecodedBlock& block, const DecodedStyle& style);

}  // namespace cssfilter::hostblock
