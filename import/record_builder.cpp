#include "import/record_builder.h"

#include <algorithm>

#include "reader/keywords.h"

namespace cssfilter {

void RecordBuilder::begin(std::string_view styleName, ConstBytes nameUnits) {
    styleName_ = styleName;
    styleDecls_ = nullptr;
    hasFrame_ = false;
    collectedForThisRecord_ = false;

    current_.fill(0);
    const MutableBytes record = fixed();
    writeU32(record, StyleRecord::kTextColor, StyleRecord::kNoTextColor);
    writeU32(record, StyleRecord::kBackColor, StyleRecord::kNoBackColor);
    writeU16(record, StyleRecord::kBorderFlags, StyleRecord::BorderFlags::ColorsValid);
    writeU32(record, StyleRecord::kBorderColor, 0);
    writeU32(record, StyleRecord::kParaBackColor, StyleRecord::kNoBackColor);
    writeU16(record, StyleRecord::kNameBytes, static_cast<std::uint16_t>(nameUnits.size()));

    staging_.beginRecord();
    append(ConstBytes(current_));
    append(nameUnits);
}

void RecordBuilder::finish() {
    std::copy(current_.begin(), current_.end(), staging_.currentRecord().begin());
}

ConstBytes RecordBuilder::attributes() {
    const std::size_t head = StyleRecord::kFixedBytes + readU16(fixed(), StyleRecord::kNameBytes);
    return ConstBytes(staging_.currentRecord()).subspan(head);
}

void RecordBuilder::takeFields(ConstBytes fixedPart) {
    const std::uint32_t size = readU32(fixed(), StyleRecord::kRecordSize);
    const std::uint16_t nameBytes = readU16(fixed(), StyleRecord::kNameBytes);
    std::copy(fixedPart.begin(), fixedPart.begin() + StyleRecord::kFixedBytes, current_.begin());
    writeU32(fixed(), StyleRecord::kRecordSize, size);
    writeU16(fixed(), StyleRecord::kNameBytes, nameBytes);
}

void RecordBuilder::addCharMask(std::uint32_t bits) {
    writeU32(fixed(), StyleRecord::kCharMask, readU32(fixed(), StyleRecord::kCharMask) | bits);
}

void RecordBuilder::addParaMask(std::uint32_t bits) {
    writeU32(fixed(), StyleRecord::kParaMask, readU32(fixed(), StyleRecord::kParaMask) | bits);
}

void RecordBuilder::append(ConstBytes bytes) {
    staging_.append(bytes);
    const std::uint32_t size = readU32(fixed(), StyleRecord::kRecordSize);
    writeU32(fixed(), StyleRecord::kRecordSize, size + static_cast<std::uint32_t>(bytes.size()));
}

namespace {

using AttributeHead = std::array<std::uint8_t, AttributeRecord::kHeadBytes>;

AttributeHead attributeHead(std::uint32_t size, std::uint32_t type, std::uint32_t code,
                            std::uint32_t valueType) {
    AttributeHead head{};
    writeU32(head, AttributeRecord::kAttrSize, size);
    writeU32(head, AttributeRecord::kAttrType, type);
    writeU32(head, AttributeRecord::kAttrCode, code);
    writeU32(head, AttributeRecord::kValueType, valueType);
    return head;
}

}  // namespace

void RecordBuilder::appendCodeAttribute(std::uint32_t type, std::uint32_t code) {
    append(attributeHead(AttributeRecord::kSizeNoValue, type, code, AttributeRecord::ValueNone));
}

void RecordBuilder::appendIntAttribute(std::uint32_t type, std::uint32_t code, std::int32_t value) {
    std::array<std::uint8_t, AttributeRecord::kSizeInt> bytes{};
    const AttributeHead head = attributeHead(AttributeRecord::kSizeInt, type, code, AttributeRecord::ValueInt32);
    std::copy(head.begin(), head.end(), bytes.begin());
    writeI32(bytes, AttributeRecord::kValue, value);
    append(bytes);
}

void RecordBuilder::appendByteAttribute(std::uint32_t type, std::uint8_t value) {
    std::array<std::uint8_t, AttributeRecord::kSizeByte> bytes{};
    const AttributeHead head = attributeHead(AttributeRecord::kSizeByte, type, 0, AttributeRecord::ValueUInt8);
    std::copy(head.begin(), head.end(), bytes.begin());
    writeU8(bytes, AttributeRecord::kValue, value);
    append(bytes);
}

void RecordBuilder::appendDisplayHead(std::uint32_t code, bool withFrame) {
    const std::uint32_t size = withFrame ? AttributeRecord::kSizeDisplayWithFrame : AttributeRecord::kSizeNoValue;
    append(attributeHead(size, AttributeRecord::Display, code, AttributeRecord::ValueNone));
}

std::int16_t RecordBuilder::propertyKeyword(std::int16_t property) const {
    const std::string_view text = propertyText(property);
    return text.empty() ? std::int16_t{0} : valueId(text);
}

const std::vector<const Declaration*>& RecordBuilder::collectDeclarations() const {
    std::vector<const Declaration*>& result = collected_;
    if (collectedForThisRecord_) return result;
    collectedForThisRecord_ = true;
    result.clear();
    styleSheet_.forEachRuleMatching(styleName_, [this, &result](std::uint32_t index, const Rule& rule) {
        if (rule.selectors().size() > 1) {
            const std::vector<const Declaration*>& decisive = converted_.decisiveDeclarationsOf(index, rule);
            result.insert(result.end(), decisive.begin(), decisive.end());
        } else {
            for (const auto& declaration : rule.declarations()) result.push_back(declaration.get());
        }
    });
    return result;
}

}  // namespace cssfilter
