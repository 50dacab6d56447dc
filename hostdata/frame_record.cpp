/*
 * Converts a frame between its 84 bytes and FrameFields, with reader and writer looping over the
 * sides with the same offsets. Both check the size before touching a byte, but short input raises
 * BadInput and a short output buffer raises General.
 */
#include "hostdata/frame_record.h"

#include <algorithm>

#include "base/filter_error.h"

namespace cssfilter {

namespace Frame = FrameRecord;

// frameMask stays 0, so the default padding and back colour are present without being marked as
// set.
FrameFields frameImportDefaults() {
    FrameFields fields;
    std::copy(std::begin(Frame::kDefaultPadding), std::end(Frame::kDefaultPadding), fields.padding.begin());
    fields.frameBackColor = Frame::kDefaultBackColor;
    return fields;
}

FrameFields readFrameRecord(ConstBytes bytes, std::size_t at) {
    if (!fitsIn(bytes.size(), at, Frame::kBytes)) raise(FilterError::BadInput);
    const ConstBytes frame = bytes.subspan(at, Frame::kBytes);
    FrameFields fields;
    // Side values serve as array index and as offset factor: Bottom (3) has its width at 6, its
    // padding at 14 and its colour at 44.
    for (std::size_t side = Frame::Left; side <= Frame::Bottom; ++side) {
        fields.borderWidths[side] = readU16(frame, Frame::kBorderWidths + 2 * side);
        fields.padding[side] = readU16(frame, Frame::kPadding + 2 * side);
        fields.borderColors[side] = readU32(frame, Frame::kBorderColors + 4 * side);
    }
    fields.frameBackColor = readU32(frame, Frame::kFrameBackColor);
    fields.verticalAlign = readU8(frame, Frame::kVerticalAlign);
    fields.frameMask = readU32(frame, Frame::kFrameMask);
    return fields;
}

void writeFrameRecord(const FrameFields& fields, MutableBytes out) {
    if (out.size() < Frame::kBytes) raise(FilterError::General);
    const MutableBytes frame = out.first(Frame::kBytes);
    // Clears the gaps that no field covers, bytes 21 to 31 and 48 to 79. Bytes of `out` after the
    // frame are left alone.
    std::ranges::fill(frame, std::uint8_t{0});
    for (std::size_t side = Frame::Left; side <= Frame::Bottom; ++side) {
        writeU16(frame, Frame::kBorderWidths + 2 * side, fields.borderWidths[side]);
        writeU16(frame, Frame::kPadding + 2 * side, fields.padding[side]);
        writeU32(frame, Frame::kBorderColors + 4 * side, fields.borderColors[side]);
    }
    writeU32(frame, Frame::kFrameBackColor, fields.frameBackColor);
    writeU8(frame, Frame::kVerticalAlign, fields.verticalAlign);
    writeU32(frame, Frame::kFrameMask, fields.frameMask);
}

}  // namespace cssfilter
