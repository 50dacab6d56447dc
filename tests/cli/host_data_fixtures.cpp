/*
 * Turns style descriptions into the bytes of host style data. Styles are first described as
 * StyleFields, and the container functions then have the shared builder lay them out, either as an
 * importer block or as an export container. Attribute records are made separately and joined into
 * a style's attributes before the style goes into a container.
 */
#include "host_data_fixtures.h"

#include "hostdata/attribute_record.h"
#include "hostdata/frame_record.h"

namespace cssfilter_cli_test {
namespace {

namespace test_support = cssfilter::test_support;
namespace Attr = cssfilter::AttributeRecord;
namespace FrameMask = cssfilter::FrameRecord::FrameMask;

void appendTo(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

}  // namespace

Bytes importerBlockOf(const std::vector<StyleFields>& styles) {
    std::vector<Bytes> records;
    for (const StyleFields& style : styles) records.push_back(test_support::buildStyleRecord(style));
    return test_support::buildImporterBlock(records);
}

Bytes exportContainerOf(const std::vector<StyleFields>& styles) { return test_support::hostBlockOf(styles); }

// In these three functions the size constant and the value tag must agree: a record is 16 bytes
// plus its value, so 20 with an i32 and 17 with a u8.
Bytes attributeRecord(std::uint32_t type, std::uint32_t code) {
    return test_support::attributeBytes({Attr::kSizeNoValue, type, code, Attr::ValueNone, 0});
}

Bytes attributeRecord(std::uint32_t type, std::uint32_t code, std::int32_t value) {
    return test_support::attributeBytes({Attr::kSizeInt, type, code, Attr::ValueInt32, value});
}

Bytes opacityRecord(std::uint32_t type, std::uint8_t value) {
    return test_support::attributeBytes({Attr::kSizeByte, type, 0, Attr::ValueUInt8, value});
}

StyleFields strongStyle() { return test_support::strongCharacterStyle(); }

StyleFields framedCellStyle() {
    StyleFields style;
    style.name = u"Cell";
    style.kind = 1;
    style.paraFlags = 0x8000 | 0x20;
    style.paraMask = 0x1 | 0x100000 | 0x1000;
    style.textColor = 0x000000FF;
    style.charMask = 0x80;

    // Sides in the order left, top, right, bottom.
    cssfilter::FrameFields frame;
    // Widths are in twips, 20 to the point, so 40 is 2pt and the padding of 30 is 1.5pt.
    frame.borderWidths = {20, 0, 0, 40};          // left 1pt, bottom 2pt
    frame.padding = {30, 0, 30, 0};               // left and right 1.5pt
    frame.frameBackColor = 0xEEEEEE;
    frame.verticalAlign = 1;                      // middle
    // Red is in the lowest byte, the reverse of CSS notation.
    frame.borderColors = {0x0000FF, 0, 0, 0xFF0000};  // left red, bottom blue
    // Names just the sides and values set above; a side that gains a value needs its bit here as
    // well.
    frame.frameMask = FrameMask::BorderLeft | FrameMask::BorderBottom | FrameMask::PaddingLeft |
                      FrameMask::PaddingRight | FrameMask::ColorLeft | FrameMask::ColorBottom |
                      FrameMask::BackColor | FrameMask::VerticalAlign;

    Bytes attributes = test_support::framedDisplayBytes(Attr::DisplayTableCell, frame);
    appendTo(attributes, attributeRecord(Attr::MarginLeft, Attr::UnitTwips, 240));
    appendTo(attributes, opacityRecord(Attr::Opacity, 128));
    style.attributes = attributes;
    return style;
}

}  // namespace cssfilter_cli_test
