/*
 * Walks an importer block from its header to its last record and turns it into plain structs.
 * Sizes and counts that disagree become messages in one shared list, led by the record's index
 * where they concern a record. A record whose size or name does not fit ends the whole walk, while
 * a bad attribute size ends only that record's attributes; what was decoded before stays in the
 * result. The checks come before the reads that depend on them, so their order matters. The
 * remaining functions look records up and print them for failure messages.
 */
#include "support/record_decoder.h"

#include <cstdio>
#include <sstream>

#include "hostdata/attribute_record.h"
#include "hostdata/frame_record.h"
#include "hostdata/importer_block.h"
#include "base/little_endian.h"
#include "hostdata/style_record.h"

namespace cssfilter::test_support {
namespace {

namespace Rec = StyleRecord;
namespace Attr = AttributeRecord;

// Fills the inherited fields through the typed reader and keeps the raw bytes beside them, so a
// test can compare either.
DecodedFrame decodeFrame(ConstBytes bytes) {
    DecodedFrame frame;
    static_cast<FrameFields&>(frame) = readFrameRecord(bytes, 0);
    frame.bytes.assign(bytes.begin(), bytes.end());
    return frame;
}

// `from` is the offset just after the name. When it equals the record's size there are no
// attributes and the loop does not run.
void decodeAttributes(DecodedRecord& record, std::size_t from, std::vector<std::string>& problems,
                      const std::string& where) {
    const ConstBytes bytes(record.bytes);
    std::size_t at = from;
    while (at < bytes.size()) {
        if (!fitsIn(bytes.size(), at, Attr::kHeadBytes)) {
            problems.push_back(where + ": attribute head runs past the record");
            return;
        }
        const AttributeFields fields = readAttributeRecord(bytes, at).value();
        DecodedAttribute attribute;
        attribute.size = fields.attrSize;
        attribute.type = fields.attrType;
        attribute.code = fields.attrCode;
        attribute.valueType = fields.valueType;
        // Requiring at least the head's 16 bytes makes every pass move forward, so a size of 0
        // cannot loop forever. The fit check keeps the frame slice below inside the record.
        if (attribute.size < Attr::kHeadBytes || !fitsIn(bytes.size(), at, attribute.size)) {
            problems.push_back(where + ": attribute size " + std::to_string(attribute.size) + " does not fit");
            return;
        }
        // Type and size alone decide that a frame follows; the value type is not looked at. A
        // display record of another size goes through the same checks as the other types.
        const bool displayWithFrame = attribute.type == Attr::Display && attribute.size == Attr::kSizeDisplayWithFrame;
        if (displayWithFrame) {
            // The frame fills what is left after the head: 100 - 16 = 84 bytes.
            attribute.frame = decodeFrame(bytes.subspan(at + Attr::kHeadBytes, FrameRecord::kBytes));
        } else if (attribute.valueType == Attr::ValueInt32 && attribute.size == Attr::kSizeInt) {
            attribute.intValue = fields.attrValue;
        } else if (attribute.valueType == Attr::ValueUInt8 && attribute.size == Attr::kSizeByte) {
            attribute.byteValue = static_cast<std::uint8_t>(fields.attrValue);
        } else if (!(attribute.valueType == Attr::ValueNone && attribute.size == Attr::kSizeNoValue)) {
            // Each value type goes with one size: 20 for an integer, 17 for a byte, 16 for none.
            // Another pairing is noted, but the attribute is kept without a value and the walk
            // goes on, since its size is known to fit.
            problems.push_back(where + ": attribute of type " + std::to_string(attribute.type) + " has size " +
                               std::to_string(attribute.size) + " and value type " +
                               std::to_string(attribute.valueType));
        }
        record.attributes.push_back(attribute);
        at += attribute.size;
    }
}

// Reads as far as nameBytes says with no bounds check of its own, so the caller must first make
// sure that the name fits the record.
void decodeName(DecodedRecord& record, std::vector<std::string>& problems, const std::string& where) {
    const ConstBytes bytes(record.bytes);
    if (record.nameBytes % 2 != 0) problems.push_back(where + ": odd nameBytes");
    // An odd length loses its last byte here: 15 bytes give 7 units.
    const std::size_t units = record.nameBytes / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint16_t unit = readU16(bytes, Rec::kName + 2 * i);
        // The last unit is taken as the terminator and stays out of the name whatever its value:
        // 14 bytes are 7 units, of which 6 are kept.
        if (i + 1 == units) {
            if (unit != 0) problems.push_back(where + ": name does not end with a zero unit");
        } else {
            // An inner zero is noted but still kept, so the name has the length that was stored.
            if (unit == 0) problems.push_back(where + ": zero unit inside the name");
            record.name.push_back(static_cast<char16_t>(unit));
        }
    }
}

}  // namespace

// These four read the stored bytes directly, so a test can check an offset independently of the
// typed fields, which the three accessors after them return.
std::uint8_t DecodedRecord::u8(std::size_t offset) const { return readU8(bytes, offset); }
std::uint16_t DecodedRecord::u16(std::size_t offset) const { return readU16(bytes, offset); }
std::int16_t DecodedRecord::i16(std::size_t offset) const { return readI16(bytes, offset); }
std::uint32_t DecodedRecord::u32(std::size_t offset) const { return readU32(bytes, offset); }
std::uint16_t DecodedRecord::kind() const { return fields.kind; }
std::uint32_t DecodedRecord::charMask() const { return fields.charMask; }
std::uint32_t DecodedRecord::paraMask() const { return fields.paraMask; }

std::vector<DecodedAttribute> DecodedRecord::attributesOfType(std::uint32_t type) const {
    std::vector<DecodedAttribute> found;
    for (const auto& attribute : attributes) {
        if (attribute.type == type) found.push_back(attribute);
    }
    return found;
}

std::vector<std::uint32_t> DecodedRecord::attributeTypes() const {
    std::vector<std::uint32_t> types;
    for (const auto& attribute : attributes) types.push_back(attribute.type);
    return types;
}

// The first match wins when names repeat. The pointer leads into `records`, so it is valid only
// while the block lives and that vector is unchanged.
const DecodedRecord* DecodedBlock::find(const std::u16string& name) const {
    for (const auto& record : records) {
        if (record.name == name) return &record;
    }
    return nullptr;
}

DecodedBlock decodeImportBlock(const Bytes& block) {
    DecodedBlock decoded;
    const ConstBytes bytes(block);
    if (bytes.size() < ImporterBlock::kHeaderBytes) {
        decoded.problems.push_back("block shorter than its header");
        return decoded;
    }
    decoded.totalBytes = readU32(bytes, ImporterBlock::kTotalBytes);
    decoded.headerBytes = readU32(bytes, ImporterBlock::kHeaderSize);
    decoded.recordCount = readU32(bytes, ImporterBlock::kRecordCount);
    // Only noted: the walk below is bounded by the real size of the block, not by this field.
    if (decoded.totalBytes != bytes.size()) {
        decoded.problems.push_back("totalBytes " + std::to_string(decoded.totalBytes) + " but the block has " +
                                   std::to_string(bytes.size()));
    }
    if (decoded.headerBytes != ImporterBlock::kHeaderBytes) decoded.problems.push_back("headerBytes is not 12");

    // Records are looked for at offset 12 even when the header states another size.
    std::size_t at = ImporterBlock::kHeaderBytes;
    for (std::uint32_t index = 0; index < decoded.recordCount; ++index) {
        const std::string where = "record " + std::to_string(index);
        const auto size = tryReadLE<std::uint32_t>(bytes, at);
        // An empty `size` means that fewer than four bytes are left, which is how a recordCount
        // that is too high ends. The minimum of 274 lets the fixed fields be read from the copy
        // and moves `at` forward.
        if (!size || *size < Rec::kFixedBytes || !fitsIn(bytes.size(), at, *size)) {
            decoded.problems.push_back(where + ": recordSize does not fit the block");
            return decoded;
        }
        DecodedRecord record;
        record.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + *size));
        record.fields = readStyleRecordFields(record.bytes);
        record.recordSize = *size;
        record.nameBytes = record.fields.nameBytes;
        // Guards both calls below. With a recordSize of 288 and nameBytes of 14, 274 + 14 just
        // fits and no attributes follow.
        if (Rec::kFixedBytes + record.nameBytes > record.recordSize) {
            decoded.problems.push_back(where + ": name runs past the record");
            return decoded;
        }
        decodeName(record, decoded.problems, where);
        decodeAttributes(record, Rec::kFixedBytes + record.nameBytes, decoded.problems, where);
        decoded.records.push_back(std::move(record));
        at += *size;
    }
    // Catches a recordCount that is too low: two records of 288 bytes with a count of 1 end at
    // 300, the block at 588.
    if (at != bytes.size()) {
        decoded.problems.push_back("records end at " + std::to_string(at) + ", the block at " +
                                   std::to_string(bytes.size()));
    }
    return decoded;
}

std::string describeRecord(const DecodedRecord& record) {
    std::ostringstream out;
    out << "record \"" << std::string(record.name.begin(), record.name.end()) << "\" size " << record.recordSize
        << " kind " << record.kind() << std::hex << " charMask 0x" << record.charMask() << " paraMask 0x"
        << record.paraMask() << std::dec << "\n";
    // Every non-zero byte of the fixed part after recordSize.
    out << " ";
    // Offsets print in decimal and bytes in hex, low byte first, so a 16-bit 0x2BC shows as two
    // entries, bc and then 2.
    for (std::size_t offset = Rec::kKind; offset < Rec::kFixedBytes; ++offset) {
        const std::uint8_t value = record.u8(offset);
        // Without the cast the stream would print the byte as a character.
        if (value != 0) out << " @" << offset << "=" << std::hex << static_cast<int>(value) << std::dec;
    }
    out << "\n";
    for (const auto& attribute : record.attributes) {
        out << "  {" << attribute.size << ", " << attribute.type << ", " << attribute.code << ", "
            << attribute.valueType;
        if (attribute.intValue) out << ", " << *attribute.intValue;
        if (attribute.byteValue) out << ", " << static_cast<int>(*attribute.byteValue);
        out << "}";
        if (attribute.frame) {
            const DecodedFrame& f = *attribute.frame;
            // The hex setting stays on the stream, so it goes back to decimal before the next
            // attribute's numbers.
            out << " frame widths " << f.borderWidths[0] << "/" << f.borderWidths[1] << "/" << f.borderWidths[2]
                << "/" << f.borderWidths[3] << " padding " << f.padding[0] << "/" << f.padding[1] << "/"
                << f.padding[2] << "/" << f.padding[3] << std::hex << " back 0x" << f.frameBackColor << " mask 0x"
                << f.frameMask << std::dec;
        }
        out << "\n";
    }
    return out.str();
}

std::u16string asciiName(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace cssfilter::test_support

namespace cssfilter {

// GoogleTest finds this through the argument's namespace, which is why it stands outside
// test_support. The fields are written into a record first and read back by the layout table, so a
// numeric field added to that table is printed without a change here.
void PrintTo(const StyleRecordFields& fields, std::ostream* out) {
    std::array<std::uint8_t, StyleRecord::kFixedBytes> bytes{};
    writeStyleRecordFields(fields, bytes);
    *out << "{";
    for (const FieldLayout& field : kStyleRecordLayout) {
        // The field at offset 0 is the one without a comma, so the list reads properly as long as
        // the layout starts with it.
        if (field.offset != 0) *out << ", ";
        *out << field.name << "=";
        if (field.name == "faceName") {
            *out << '"' << fields.faceName << '"';
        } else if (field.name == "faceNameW") {
            // Units beyond ASCII as "?": enough to see which names differ.
            *out << '"';
            for (char16_t unit : fields.faceNameW) *out << (unit < 0x80 ? static_cast<char>(unit) : '?');
            *out << '"';
        } else {
            *out << readFieldBits(bytes, field);
        }
    }
    *out << "}";
}

}  // namespace cssfilter
