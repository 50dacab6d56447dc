// One style record: its bounds, its fixed part, its name, then its
// attribute records and the frame that follows the head of a display
// record of 100 bytes.
#include <algorithm>

#include "records/record_walk.h"
#include "records/utf16_text.h"

namespace cssfilter::records {
namespace {

namespace Rec = StyleRecord;
namespace A = AttributeRecord;
using Code = RecordsErrorCode;

// The fixed part and the name must fit in recordSize, and recordSize in
// the bytes the container gives the record.
void checkRecordBounds(ConstBytes data, std::size_t offset, const Bound& bound, std::size_t number) {
    const std::string what = "style record " + std::to_string(number);
    if (!fitsIn(bound.end, offset, Rec::kFixedBytes)) {
        throw RecordsError(Code::Truncated, offset, what + " with its 274-byte fixed part",
                           std::to_string(bound.end - std::min(offset, bound.end)) + " bytes before " +
                               bound.description);
    }
    const std::uint32_t recordSize = readU32(data, offset + Rec::kRecordSize);
    const std::uint16_t nameBytes = readU16(data, offset + Rec::kNameBytes);
    const std::size_t smallest = Rec::kFixedBytes + nameBytes;
    if (recordSize < smallest) {
        throw RecordsError(Code::BadSize, offset + Rec::kRecordSize,
                           "recordSize of at least " + std::to_string(smallest) + " (274 fixed bytes and nameBytes " +
                               std::to_string(nameBytes) + ")",
                           std::to_string(recordSize));
    }
    if (!fitsIn(bound.end, offset, recordSize)) {
        throw RecordsError(Code::Truncated, offset + Rec::kRecordSize,
                           "recordSize " + std::to_string(recordSize) + " to end by byte " + std::to_string(bound.end),
                           "a record ending at byte " + std::to_string(std::uint64_t{offset} + recordSize) + ", past " +
                               bound.description);
    }
}

// The head and the value of the attribute record at `at` must lie before
// the record's end, and attrSize must hold them.
void checkAttributeHead(ConstBytes data, std::size_t at, std::size_t recordEnd) {
    if (!fitsIn(recordEnd, at, A::kHeadBytes)) {
        throw RecordsError(Code::Truncated, at, "an attribute record head of 16 bytes",
                           std::to_string(recordEnd - at) + " bytes before the record's end at byte " +
                               std::to_string(recordEnd));
    }
    const std::uint32_t size = readU32(data, at + A::kAttrSize);
    if (size < A::kHeadBytes) {
        throw RecordsError(Code::BadSize, at + A::kAttrSize, "attrSize of at least 16", std::to_string(size));
    }
    if (!fitsIn(recordEnd, at, size)) {
        throw RecordsError(Code::Truncated, at + A::kAttrSize,
                           "attrSize " + std::to_string(size) + " to end by the record's end at byte " +
                               std::to_string(recordEnd),
                           "an attribute record ending at byte " + std::to_string(std::uint64_t{at} + size));
    }
    const std::uint32_t valueType = readU32(data, at + A::kValueType);
    if (size < A::kHeadBytes + A::valueBytes(valueType)) {
        throw RecordsError(Code::BadSize, at + A::kAttrSize,
                           "attrSize of at least " + std::to_string(A::kHeadBytes + A::valueBytes(valueType)) +
                               " for valueType " + std::to_string(valueType),
                           std::to_string(size));
    }
}

AttributeEntry readAttribute(ConstBytes data, std::size_t at) {
    // checkAttributeHead has seen the head and the value inside the record.
    AttributeEntry entry;
    entry.offset = at;
    entry.fields = readAttributeRecord(data, at).value();
    const std::size_t valueBytes = A::valueBytes(entry.fields.valueType);
    entry.hasValue = valueBytes != 0;
    std::size_t used = A::kHeadBytes + valueBytes;
    // A frame is found by size alone: a display record of 100 bytes or more.
    if (entry.fields.attrType == A::Display && entry.fields.valueType == A::ValueNone &&
        entry.fields.attrSize >= A::kSizeDisplayWithFrame) {
        entry.frame = readFrameRecord(data, at + A::kHeadBytes);
        used += FrameRecord::kBytes;
    }
    entry.unusedBytes = entry.fields.attrSize - used;
    return entry;
}

void readAttributes(ConstBytes data, std::size_t begin, std::size_t recordEnd, std::vector<AttributeEntry>& out) {
    std::size_t at = begin;
    while (at < recordEnd) {
        checkAttributeHead(data, at, recordEnd);
        out.push_back(readAttribute(data, at));
        at += out.back().fields.attrSize;
    }
}

}  // namespace

void readStyleRecord(ConstBytes data, std::size_t offset, const Bound& bound, std::size_t number,
                     std::vector<StyleEntry>& styles) {
    checkRecordBounds(data, offset, bound, number);
    const std::uint32_t recordSize = readU32(data, offset + Rec::kRecordSize);
    const ConstBytes record = data.subspan(offset, recordSize);

    StyleEntry style;
    style.offset = offset;
    style.fields = readStyleRecordFields(record);
    const std::uint16_t nameBytes = style.fields.nameBytes;
    style.name = readUtf16(record, Rec::kName, nameBytes / 2u, &style.nameTerminated);
    // Kept before its attribute records are read, so that a failure among
    // them still shows the record.
    styles.push_back(std::move(style));
    readAttributes(data, offset + Rec::kFixedBytes + nameBytes, offset + recordSize, styles.back().attributes);
}

}  // namespace cssfilter::records
