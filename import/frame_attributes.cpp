/*
 * Builds one frame record from default values, overlaying what the style gives for borders,
 * background, vertical alignment and padding. Each overlaid value also sets its bit in the frame
 * mask, while a value that is missing or unusable leaves both default and bit alone. The finished
 * frame is appended first, and the margin, size, position and float writers follow it.
 */
#include "import/frame_attributes.h"

#include <array>
#include <string>

#include "hostdata/frame_record.h"
#include "import/border_attributes.h"
#include "import/length_values.h"
#include "import/paragraph_attributes.h"
#include "import/passed_over.h"
#include "import/placement_attributes.h"
#include "base/property_ids.h"
#include "base/value_ids.h"
#include "values/colors.h"
#include "values/number_text.h"

namespace cssfilter {
namespace {

using namespace FrameRecord;

// Indexed by side, so the order must stay left, top, right, bottom like the side constants.
constexpr std::array<std::uint32_t, 4> kPaddingBits = {FrameMask::PaddingLeft, FrameMask::PaddingTop,
                                                       FrameMask::PaddingRight, FrameMask::PaddingBottom};

void writeFrameBorders(RecordBuilder& record, FrameFields& frame) {
    const BorderReading borders = readBorders(record);
    frame.frameMask |= borders.sidesPresent;
    for (std::size_t side = Left; side <= Bottom; ++side) {
        const std::uint32_t sideBit = 1u << side;
        // A side that is not present keeps its default width and colour, even if a colour was
        // given for it.
        if ((borders.sidesPresent & sideBit) == 0) continue;
        frame.borderWidths[side] = low16(borders.sideWidths[side]);
        // Colour bits sit eight places above the side bits: side 2 has presence bit 0x4 and colour
        // bit 0x400.
        const std::uint32_t colorBit = 0x100u << side;
        if ((borders.colorsGiven & colorBit) != 0) {
            frame.borderColors[side] = borders.sideColors[side];
            frame.frameMask |= colorBit;
        }
    }
}

void writeFrameBackground(const RecordBuilder& record, FrameFields& frame) {
    const std::string_view text = record.propertyText(Property::BackgroundColor);
    if (text.empty()) return;
    const std::optional<ParsedColor> color = parseColor(text);
    if (!color) return;
    frame.frameBackColor = color->colorRef;
    frame.frameMask |= FrameMask::BackColor;
}

void writeVerticalAlign(const RecordBuilder& record, FrameFields& frame) {
    std::uint8_t placement = 0;
    switch (record.propertyKeyword(Property::VerticalAlign)) {
        // Top stores 0 but still sets the mask bit below, which tells it apart from a style that
        // gives no usable alignment.
        case Value::Top: placement = 0; break;
        case Value::Middle: placement = 1; break;
        case Value::Bottom: placement = 2; break;
        default: return;
    }
    frame.verticalAlign = placement;
    frame.frameMask |= FrameMask::VerticalAlign;
}

// A later declaration replaces an earlier one, also with a value that is no
// absolute length (-1), which then leaves the side's default; an empty one
// is passed over.
void writePadding(RecordBuilder& record, FrameFields& frame) {
    // One past the last side, so it is no valid index into the array and must be tested for before
    // indexing.
    constexpr std::size_t kAllSides = 4;
    std::array<std::int32_t, 4> padding = {-1, -1, -1, -1};
    for (const Declaration* declaration : record.collectDeclarations()) {
        std::size_t side = 0;
        switch (declaration->property) {
            case Property::Padding: side = kAllSides; break;
            case Property::PaddingLeft: side = Left; break;
            case Property::PaddingTop: side = Top; break;
            case Property::PaddingRight: side = Right; break;
            case Property::PaddingBottom: side = Bottom; break;
            default: continue;
        }
        if (isPassedOver(*declaration)) continue;
        const LengthValue length = parseLength(declaration->value);
        // With "padding: 10pt" and then "padding-left: 2em", all sides first become 200 twips,
        // then left goes back to -1 because em is relative; only the other three sides get a value
        // and a mask bit.
        const std::int32_t twips = isAbsolute(length.unit) ? toTwips(length) : -1;
        if (side == kAllSides) {
            padding.fill(twips);
        } else {
            padding[side] = twips;
        }
    }
    for (std::size_t side = Left; side <= Bottom; ++side) {
        // Zero is a real padding and is written; a negative length is dropped just like the -1
        // marker.
        if (padding[side] < 0) continue;
        frame.padding[side] = low16(padding[side]);
        frame.frameMask |= kPaddingBits[side];
    }
}

}  // namespace

void writeFrame(RecordBuilder& record) {
    // The four helpers below fill separate fields and only add mask bits, so none undoes another's
    // work, but all must run before the frame is appended.
    FrameFields frame = frameImportDefaults();

    writeFrameBorders(record, frame);
    writeFrameBackground(record, frame);
    writeVerticalAlign(record, frame);
    writePadding(record, frame);
    record.appendFrame(frame);

    writeMargins(record);
    writeWidth(record);
    writeHeight(record);
    writePosition(record);
    writeOffsets(record);
    writeFloat(record);
}

}  // namespace cssfilter
