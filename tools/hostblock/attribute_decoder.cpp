// The attribute records after a style's name, and the frame that follows
// the head of a display record of 100 bytes.
#include <array>

#include "hostdata/attribute_record.h"
#include "hostdata/frame_record.h"
#include "tools/hostblock/attribute_names.h"
#include "tools/hostblock/record_units.h"
#include "tools/hostblock/record_walk.h"

namespace cssfilter::hostblock {
namespace {

namespace A = AttributeRecord;
namespace F = FrameRecord;
namespace FM = FrameRecord::FrameMask;

// This order is shared by the bit arrays and the four values of each frame field: index 0 is left
// in all of them. Changing it in one place would label the sides wrongly.
constexpr const char* kSideNames[4] = {"left", "top", "right", "bottom"};

// "left 1pt, top 1pt" for the sides whose bit (bits[0] for left...) is set.
template <typename Text>
std::string sidesText(const std::vector<std::int64_t>& values, const std::uint32_t (&bits)[4], std::uint32_t mask,
                      Text text) {
    std::string out;
    for (std::size_t side = 0; side < 4; ++side) {
        // A side whose bit is clear is left out of the text, though its value is still in the
        // list. With only the left and bottom bits set, the text names those two sides.
        if ((mask & bits[side]) == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::string(kSideNames[side]) + " " + text(values[side]);
    }
    return out;
}

template <typename Value>
std::vector<std::int64_t> fourValues(const std::array<Value, 4>& sides) {
    // Copies the four sides into the common 64-bit type, so that widths, paddings and colours can
    // share one field type whatever their own width.
    return std::vector<std::int64_t>(sides.begin(), sides.end());
}

DecodedFrame decodeFrame(ConstBytes data, std::size_t offset) {
    // The caller must have made sure that the whole frame lies in the record; decodeAttribute does
    // so by its size test.
    const FrameFields frame = readFrameRecord(data, offset);
    DecodedFrame out{offset, frame.frameMask, {}};
    const std::uint32_t mask = out.frameMask;
    // The mask is listed even when it is 0, since it explains why the fields below may be absent.
    // Field offsets count from the start of the data, not of the frame.
    out.fields.push_back(
        integerField("frameMask", offset + F::kFrameMask, mask, maskText(mask, frameMaskText(mask))));

    static constexpr std::uint32_t borderBits[4] = {FM::BorderLeft, FM::BorderTop, FM::BorderRight, FM::BorderBottom};
    static constexpr std::uint32_t paddingBits[4] = {FM::PaddingLeft, FM::PaddingTop, FM::PaddingRight, FM::PaddingBottom};
    static constexpr std::uint32_t colorBits[4] = {FM::ColorLeft, FM::ColorTop, FM::ColorRight, FM::ColorBottom};
    auto points = [](std::int64_t v) { return pointsText(v); };
    auto color = [](std::int64_t v) { return colorText(static_cast<std::uint32_t>(v)); };

    // Adds one field for four sides, or none when no side has its bit set. Once one bit is set all
    // four raw values are kept, and only the readable text is limited to the marked sides.
    auto addSides = [&](const char* name, std::size_t at, const auto& sides, const std::uint32_t(&bits)[4], auto text) {
        if ((mask & (bits[0] | bits[1] | bits[2] | bits[3])) == 0) return;
        auto values = fourValues(sides);
        // The text has to be made before the push_back, which moves the values away.
        std::string readable = sidesText(values, bits, mask, text);
        out.fields.push_back({name, offset + at, std::move(values), std::move(readable)});
    };
    addSides("borderWidths", F::kBorderWidths, frame.borderWidths, borderBits, points);
    addSides("padding", F::kPadding, frame.padding, paddingBits, points);
    // A single value is listed only when its own bit is set; otherwise the bytes are there but
    // carry no meaning for the frame.
    if (mask & FM::BackColor) {
        const std::uint32_t back = frame.frameBackColor;
        out.fields.push_back(integerField("frameBackColor", offset + F::kFrameBackColor, back, colorText(back)));
    }
    if (mask & FM::VerticalAlign) {
        const std::uint8_t align = frame.verticalAlign;
        out.fields.push_back(integerField("verticalAlign", offset + F::kVerticalAlign, align, verticalAlignText(align)));
    }
    addSides("borderColors", F::kBorderColors, frame.borderColors, colorBits, color);
    return out;
}

void checkHead(ConstBytes data, std::size_t at, std::size_t recordEnd) {
    // The checks build on each other. The head must fit before attrSize and valueType can be read
    // from it, and the size must be proved before the value behind the head is trusted to be
    // there.
    if (!fitsIn(recordEnd, at, A::kHeadBytes)) {
        throw DecodeError(at, "an attribute record head of 16 bytes",
                          std::to_string(recordEnd - at) + " bytes before the record's end at byte " +
                              std::to_string(recordEnd));
    }
    const std::uint32_t size = readU32(data, at + A::kAttrSize);
    // A size below the head's, above all 0, would keep decodeAttributes from moving on past this
    // record.
    if (size < A::kHeadBytes) {
        throw DecodeError(at + A::kAttrSize, "attrSize of at least 16", std::to_string(size));
    }
    if (!fitsIn(recordEnd, at, size)) {
        throw DecodeError(at + A::kAttrSize,
                          "attrSize " + std::to_string(size) + " to end by the record's end at byte " +
                              std::to_string(recordEnd),
                          "an attribute record ending at byte " + std::to_string(at + size));
    }
    const std::uint32_t valueType = readU32(data, at + A::kValueType);
    // The smallest size depends on the value type: 16 bytes of head plus the bytes that type
    // needs. This is what lets decodeAttribute read the value without a test of its own.
    if (size < A::kHeadBytes + A::valueBytes(valueType)) {
        throw DecodeError(at + A::kAttrSize,
                          "attrSize of at least " + std::to_string(A::kHeadBytes + A::valueBytes(valueType)) +
                              " for valueType " + std::to_string(valueType),
                          std::to_string(size));
    }
}

DecodedAttribute decodeAttribute(ConstBytes data, std::size_t at) {
    // checkHead has seen the head and the value inside the record.
    const AttributeFields fields = readAttributeRecord(data, at).value();
    DecodedAttribute attr{};
    attr.offset = at;
    attr.attrSize = fields.attrSize;
    attr.attrType = fields.attrType;
    attr.attrCode = fields.attrCode;
    attr.valueType = fields.valueType;
    attr.typeName = attrTypeName(attr.attrType);
    attr.codeName = attrCodeName(attr.attrType, attr.attrCode);
    // Counts the bytes that are accounted for, starting with the head and the value; a frame is
    // added further down.
    std::size_t used = A::kHeadBytes + A::valueBytes(attr.valueType);
    // attrValue stays empty when the type has no value bytes, which covers both a record without a
    // value and a value type that is not known.
    if (A::valueBytes(attr.valueType) != 0) attr.attrValue = fields.attrValue;
    // Without a value the name of the code is all there is to show, as in "block" for a display
    // record.
    attr.readable = attr.attrValue ? attrValueText(attr.attrType, attr.attrCode, *attr.attrValue) : attr.codeName;
    if (attr.valueType != A::ValueNone && !attr.attrValue) {
        // Not a type of value the records use; its bytes count as extra.
        attr.readable += (attr.readable.empty() ? "" : ", ") + std::string("unknown valueType ") +
                         std::to_string(attr.valueType);
    }
    // A frame is found by size alone: a display record of 100 bytes or more.
    if (attr.attrType == A::Display && attr.valueType == A::ValueNone && attr.attrSize >= A::kSizeDisplayWithFrame) {
        // The frame starts straight after the head, which holds because the record has no value in
        // between.
        attr.frame = decodeFrame(data, at + A::kHeadBytes);
        used += F::kBytes;
    }
    // Cannot wrap below zero: checkHead has proved room for head and value, and the frame is
    // counted only when the size allows it. A 24-byte record with an unknown value type has used
    // 16, which leaves 8 extra.
    attr.extraBytes = attr.attrSize - used;
    return attr;
}

}  // namespace

// Walks the records from begin to recordEnd, adding to the caller's list. When checkHead throws,
// the attributes decoded before it stay in that list.
void decodeAttributes(ConstBytes data, std::size_t begin, std::size_t recordEnd, std::vector<DecodedAttribute>& out) {
    std::size_t at = begin;
    while (at < recordEnd) {
        // Must come before decodeAttribute, which relies on it. It also keeps the walk from
        // stepping over recordEnd, so the loop ends exactly there.
        checkHead(data, at, recordEnd);
        out.push_back(decodeAttribute(data, at));
        at += out.back().attrSize;
    }
}

}  // namespace cssfilter::hostblock
