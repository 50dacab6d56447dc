/*
 * Decodes and encodes a single attribute record, whose value width depends on valueType. The
 * reader, the writer and valueBytes each branch on the same two value types, so a new type has to
 * be added to all three.
 */
#include "hostdata/attribute_record.h"

namespace cssfilter {

namespace AttributeRecord {

std::size_t valueBytes(std::uint32_t valueType) {
    switch (valueType) {
        case ValueInt32: return 4;
        case ValueUInt8: return 1;
        default: return 0;
    }
}

}  // namespace AttributeRecord

namespace Attr = AttributeRecord;

std::optional<AttributeFields> readAttributeRecord(ConstBytes bytes, std::size_t at) {
    if (!fitsIn(bytes.size(), at, Attr::kHeadBytes)) return std::nullopt;
    AttributeFields fields;
    fields.attrSize = readU32(bytes, at + Attr::kAttrSize);
    fields.attrType = readU32(bytes, at + Attr::kAttrType);
    fields.attrCode = readU32(bytes, at + Attr::kAttrCode);
    fields.valueType = readU32(bytes, at + Attr::kValueType);
    if (fields.valueType == Attr::ValueInt32) {
        // A value cut off by the end of the data leaves attrValue at 0 and the head is still
        // returned: with 18 bytes left, an i32 value, which needs 20, is not read.
        if (const auto value = tryReadLE<std::uint32_t>(bytes, at + Attr::kValue)) {
            fields.attrValue = static_cast<std::int32_t>(*value);
        }
    } else if (fields.valueType == Attr::ValueUInt8) {
        if (const auto value = tryReadLE<std::uint8_t>(bytes, at + Attr::kValue)) fields.attrValue = *value;
    }
    return fields;
}

void writeAttributeRecord(const AttributeFields& fields, MutableBytes out) {
    writeU32(out, Attr::kAttrSize, fields.attrSize);
    writeU32(out, Attr::kAttrType, fields.attrType);
    writeU32(out, Attr::kAttrCode, fields.attrCode);
    writeU32(out, Attr::kValueType, fields.valueType);
    if (fields.valueType == Attr::ValueInt32) writeI32(out, Attr::kValue, fields.attrValue);
    if (fields.valueType == Attr::ValueUInt8) {
        // Only the low 8 bits are kept, so 300 is written as 44.
        writeU8(out, Attr::kValue, static_cast<std::uint8_t>(fields.attrValue));
    }
}

}  // namespace cssfilter
