/*
 * Assembles one style record at a time in the staging buffer. begin reserves the fixed part and
 * appends the name, the writers add attribute records behind it, and finish writes the fields into
 * the reserved bytes, which is why field values can change up to that point. Appended bytes all
 * pass through append, so recordSize stays in step with the buffer.
 */
#include "import/record_builder.h"

#include <array>

#include "reader/keywords.h"

namespace cssfilter {
namespace {

// What begin() appends in place of the fixed part, which finish() writes.
constexpr std::array<std::uint8_t, StyleRecord::kFixedBytes> kRoomForFixedPart{};

}  // namespace

void RecordBuilder::begin(std::string_view styleName, ConstBytes nameUnits) {
    styleName_ = styleName;
    // Cleared for each record, so useDeclarations has to be called after begin, not before.
    styleDecls_ = nullptr;
    hasFrame_ = false;
    // Otherwise collectDeclarations would return the previous style's list.
    collected_.gathered = false;

    fields_ = importDefaults();
    fields_.nameBytes = static_cast<std::uint16_t>(nameUnits.size());

    staging_.beginRecord();
    append(kRoomForFixedPart);
    append(nameUnits);
}

void RecordBuilder::finish() { writeStyleRecordFields(fields_, staging_.currentRecord()); }

void RecordBuilder::takeFields(const StyleRecordFields& other) {
    // These two describe the bytes already staged for this record; with the other record's values,
    // attributes would start at the wrong place.
    const std::uint32_t size = fields_.recordSize;
    const std::uint16_t nameBytes = fields_.nameBytes;
    fields_ = other;
    fields_.recordSize = size;
    fields_.nameBytes = nameBytes;
}

ConstBytes RecordBuilder::attributes() {
    const std::size_t head = StyleRecord::kFixedBytes + fields_.nameBytes;
    return ConstBytes(staging_.currentRecord()).subspan(head);
}

void RecordBuilder::append(ConstBytes bytes) {
    staging_.append(bytes);
    fields_.recordSize += static_cast<std::uint32_t>(bytes.size());
}

void RecordBuilder::appendAttribute(const AttributeFields& attribute) {
    std::array<std::uint8_t, AttributeRecord::kSizeInt> bytes{};
    const std::size_t size = AttributeRecord::kHeadBytes + AttributeRecord::valueBytes(attribute.valueType);
    writeAttributeRecord(attribute, bytes);
    // Only the used part of the array goes out: 16 bytes without a value, 17 with a byte, 20 with
    // an integer.
    append(ConstBytes(bytes).first(size));
}

void RecordBuilder::appendCodeAttribute(std::uint32_t type, std::uint32_t code) {
    appendAttribute({AttributeRecord::kSizeNoValue, type, code, AttributeRecord::ValueNone, 0});
}

void RecordBuilder::appendIntAttribute(std::uint32_t type, std::uint32_t code, std::int32_t value) {
    appendAttribute({AttributeRecord::kSizeInt, type, code, AttributeRecord::ValueInt32, value});
}

void RecordBuilder::appendByteAttribute(std::uint32_t type, std::uint8_t value) {
    appendAttribute({AttributeRecord::kSizeByte, type, 0, AttributeRecord::ValueUInt8, value});
}

void RecordBuilder::appendDisplayHead(std::uint32_t code, bool withFrame) {
    // The size counts the frame although only the head is appended here, so appendFrame has to
    // come next.
    const std::uint32_t size = withFrame ? AttributeRecord::kSizeDisplayWithFrame : AttributeRecord::kSizeNoValue;
    appendAttribute({size, AttributeRecord::Display, code, AttributeRecord::ValueNone, 0});
}

void RecordBuilder::appendFrame(const FrameFields& frame) {
    std::array<std::uint8_t, FrameRecord::kBytes> bytes{};
    writeFrameRecord(frame, bytes);
    append(bytes);
}

std::int16_t RecordBuilder::propertyKeyword(std::int16_t property) const {
    const std::string_view text = propertyText(property);
    return text.empty() ? std::int16_t{0} : valueId(text);
}

const std::vector<const Declaration*>& RecordBuilder::collectDeclarations() {
    std::vector<const Declaration*>& result = collected_.list;
    if (collected_.gathered) return result;
    // A flag rather than a test for an empty list, so that a style without declarations is not
    // searched again.
    collected_.gathered = true;
    result.clear();
    styleSheet_.forEachRuleMatching(styleName_, [this, &result](std::uint32_t index, const Rule& rule) {
        if (rule.selectors().size() > 1) {
            const std::vector<const Declaration*>& decisive = converted_.decisiveDeclarationsOf(index, rule);
            result.insert(result.end(), decisive.begin(), decisive.end());
        } else {
            // Plain pointers: the rule keeps ownership, so the stylesheet must outlive the use of
            // the list.
            for (const auto& declaration : rule.declarations()) result.push_back(declaration.get());
        }
    });
    return result;
}

}  // namespace cssfilter
