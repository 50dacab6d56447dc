/*
 * Lays typed styles out as bytes in one growing buffer, each part appended at the buffer's current
 * end. Space for a block header or a record's fixed part is reserved as zeros first and filled in
 * last, once the bytes behind it have been counted. Name and attribute sizes are settled before
 * their bytes are appended, and a size the reader would understand differently is refused.
 */
#include "records/records_writer.h"

#include <limits>
#include <string>

#include "hostdata/importer_block.h"
#include "records/container_wrapper.h"

namespace cssfilter::records {
namespace {

namespace Rec = StyleRecord;
namespace A = AttributeRecord;
using Code = RecordsErrorCode;

// Every unit of the name and its zero must fit in the 16-bit nameBytes.
constexpr std::size_t kLongestName = std::numeric_limits<std::uint16_t>::max() / 2 - 1;

// The length is checked first, so that the narrowing below cannot lose bits. `at` serves only to
// place an error.
std::uint16_t nameBytesOf(const StyleEntry& style, std::size_t at) {
    if (style.name.size() > kLongestName) {
        throw RecordsError(Code::TooLarge, at,
                           "a name of at most " + std::to_string(kLongestName) + " UTF-16 units",
                           std::to_string(style.name.size()) + " units");
    }
    // A name of 5 units needs 12 bytes; the longest, 32766 units, needs 65534, which still fits in
    // 16 bits.
    const auto needed = static_cast<std::uint16_t>(2 * (style.name.size() + 1));
    const std::uint16_t given = style.fields.nameBytes;
    if (given == 0) return needed;
    if (given < needed) {
        throw RecordsError(Code::InvalidArgument, at + Rec::kNameBytes,
                           "nameBytes of 0 or at least " + std::to_string(needed) + " for a name of " +
                               std::to_string(style.name.size()) + " units and its zero unit",
                           std::to_string(given));
    }
    // A larger size is kept, even an odd one: 13 for a name of 5 units leaves one zero byte after
    // the zero unit, and the attribute records start behind it.
    return given;
}

std::uint32_t attrSizeOf(const AttributeEntry& attribute, std::size_t at) {
    const bool hasFrame = attribute.frame.has_value();
    // The reader looks for a frame nowhere else, so in any other record the frame would come back
    // as unused bytes.
    if (hasFrame && (attribute.fields.attrType != A::Display || attribute.fields.valueType != A::ValueNone)) {
        throw RecordsError(Code::InvalidArgument, at,
                           "a frame only after a display record (attrType 1) without a value (valueType 0)",
                           "attrType " + std::to_string(attribute.fields.attrType) + ", valueType " +
                               std::to_string(attribute.fields.valueType));
    }
    const auto needed = static_cast<std::uint32_t>(A::kHeadBytes + A::valueBytes(attribute.fields.valueType) +
                                                   (hasFrame ? FrameRecord::kBytes : 0));
    const std::uint32_t given = attribute.fields.attrSize;
    if (given == 0) return needed;
    // Below 100 a reader takes a display record for one without a frame.
    const bool frameFound = attribute.fields.attrType == A::Display && attribute.fields.valueType == A::ValueNone &&
                            given >= A::kSizeDisplayWithFrame;
    // The size alone tells the reader whether a frame follows. A display record without value or
    // frame may be given 16 to 99 bytes; at 100 its zero padding would be read as a frame.
    if (given < needed || frameFound != hasFrame) {
        throw RecordsError(Code::InvalidArgument, at + A::kAttrSize,
                           "attrSize of 0 or at least " + std::to_string(needed) +
                               (hasFrame ? " with its frame" : " (and below 100 for a display record without a frame)"),
                           std::to_string(given));
    }
    return given;
}

void appendAttribute(const AttributeEntry& attribute, Bytes& out) {
    const std::size_t at = out.size();
    const std::uint32_t size = attrSizeOf(attribute, at);
    // Compared by subtraction, since `at + size` could wrap where std::size_t has 32 bits.
    if (size > out.max_size() - at) {
        throw RecordsError(Code::TooLarge, at + A::kAttrSize, "an attrSize that fits in memory", std::to_string(size));
    }
    // The zero fill supplies whatever attrSize covers beyond the head, value and frame. The view
    // is taken only afterwards, because growing the vector can move its storage.
    out.resize(at + size, 0);
    const MutableBytes bytes = MutableBytes(out).subspan(at);
    AttributeFields fields = attribute.fields;
    fields.attrSize = size;
    writeAttributeRecord(fields, bytes);
    // The frame directly follows the head, as attrSizeOf has refused a frame beside a value.
    if (attribute.frame) writeFrameRecord(*attribute.frame, bytes.subspan(A::kHeadBytes));
}

// Relies on nameBytes from nameBytesOf: the loop then stays inside the new bytes, and the zero
// unit is left over from the fill.
void appendName(const std::u16string& name, std::uint16_t nameBytes, Bytes& out) {
    const std::size_t at = out.size();
    out.resize(at + nameBytes, 0);
    for (std::size_t i = 0; i < name.size(); ++i) {
        writeU16(out, at + 2 * i, static_cast<std::uint16_t>(name[i]));
    }
}

}  // namespace

// The fixed part is written last because recordSize is known only after the attribute records.
// With a 12-byte name and one attribute record of 16 bytes it is 274 + 12 + 16 = 302.
void appendStyleRecord(const StyleEntry& style, Bytes& out) {
    const std::size_t at = out.size();
    StyleRecordFields fields = style.fields;
    fields.nameBytes = nameBytesOf(style, at);
    out.resize(at + Rec::kFixedBytes, 0);
    appendName(style.name, fields.nameBytes, out);
    for (const AttributeEntry& attribute : style.attributes) appendAttribute(attribute, out);
    const std::size_t recordBytes = out.size() - at;
    if (recordBytes > std::numeric_limits<std::uint32_t>::max()) {
        throw RecordsError(Code::TooLarge, at, "a record of at most 4294967295 bytes",
                           std::to_string(recordBytes) + " bytes");
    }
    // Replaces any recordSize that came with the style, so a style that was read and then edited
    // needs no correction by the caller.
    fields.recordSize = static_cast<std::uint32_t>(recordBytes);
    writeStyleRecordFields(fields, MutableBytes(out).subspan(at, Rec::kFixedBytes));
}

Bytes buildImporterBlock(const std::vector<StyleEntry>& styles) {
    Bytes block(ImporterBlock::kHeaderBytes, 0);
    // A fault in any record drops the whole block, as it is still local here.
    for (const StyleEntry& style : styles) appendStyleRecord(style, block);
    if (block.size() > std::numeric_limits<std::uint32_t>::max() ||
        styles.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw RecordsError(Code::TooLarge, 0, "an importer block of at most 4294967295 bytes",
                           std::to_string(block.size()) + " bytes");
    }
    // totalBytes counts the header too: one record of 302 bytes gives 314. An empty list gives a
    // header alone, with totalBytes 12 and recordCount 0.
    writeU32(block, ImporterBlock::kTotalBytes, static_cast<std::uint32_t>(block.size()));
    writeU32(block, ImporterBlock::kHeaderSize, static_cast<std::uint32_t>(ImporterBlock::kHeaderBytes));
    writeU32(block, ImporterBlock::kRecordCount, static_cast<std::uint32_t>(styles.size()));
    return block;
}

// Errors raised while the records are built carry offsets into the importer block, not into the
// container.
Bytes buildExportContainer(const std::vector<StyleEntry>& styles) {
    return wrapImporterBlock(buildImporterBlock(styles));
}

}  // namespace cssfilter::records
