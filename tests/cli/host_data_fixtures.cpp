#include "host_data_fixtures.h"

#include "base/little_endian.h"

namespace cssfilter_cli_test {
namespace {

using cssfilter::appendU32;

Bytes head(std::uint32_t size, std::uint32_t type, std::uint32_t code, std::uint32_t valueType) {
    Bytes out;
    appendU32(out, size);
    appendU32(out, type);
    appendU32(out, code);
    appendU32(out, valueType);
    return out;
}

}  // namespace

Bytes importerBlockOf(const std::vector<StyleFields>& styles) {
    Bytes records;
    for (const StyleFields& style : styles) {
        const Bytes record = cssfilter::test_support::buildStyleRecord(style);
        records.insert(records.end(), record.begin(), record.end());
    }
    Bytes block;
    appendU32(block, static_cast<std::uint32_t>(12 + records.size()));
    appendU32(block, 12);
    appendU32(block, static_cast<std::uint32_t>(styles.size()));
    block.insert(block.end(), records.begin(), records.end());
    return block;
}

Bytes exportContainerOf(const std::vector<StyleFields>& styles) { return cssfilter::test_support::hostBlockOf(styles); }

Bytes attributeRecord(std::uint32_t type, std::uint32_t code) { return head(16, type, code, 0); }

Bytes attributeRecord(std::uint32_t type, std::uint32_t code, std::int32_t value) {
    Bytes out = head(20, type, code, 3);
    appendU32(out, static_cast<std::uint32_t>(value));
    return out;
}

Bytes opacityRecord(std::uint32_t type, std::uint8_t value) {
    Bytes out = head(17, type, 0, 17);
    out.push_back(value);
    return out;
}

StyleFields strongStyle() { return cssfilter::test_support::strongCharacterStyle(); }

StyleFields framedCellStyle() {
    StyleFields style;
    style.name = u"Cell";
    style.kind = 1;
    style.paraFlags = 0x8000 | 0x20;
    style.paraMask = 0x1 | 0x100000 | 0x1000;
    style.textColor = 0x000000FF;
    style.charMask = 0x80;

    Bytes frame(84, 0);
    cssfilter::writeU16(frame, 0, 20);        // left border 1pt
    cssfilter::writeU16(frame, 6, 40);        // bottom border 2pt
    cssfilter::writeU16(frame, 8, 30);        // left padding 1.5pt
    cssfilter::writeU16(frame, 12, 30);       // right padding 1.5pt
    cssfilter::writeU32(frame, 16, 0xEEEEEE);  // background
    frame[20] = 1;               // middle
    cssfilter::writeU32(frame, 32, 0x0000FF);  // left border red
    cssfilter::writeU32(frame, 44, 0xFF0000);  // bottom border blue
    cssfilter::writeU32(frame, 80, 0x1 | 0x8 | 0x10 | 0x40 | 0x100 | 0x800 | 0x1000 | 0x2000);

    Bytes attributes = head(100, 1, 19, 0);
    attributes.insert(attributes.end(), frame.begin(), frame.end());
    const Bytes margin = attributeRecord(4, 4, 240);
    attributes.insert(attributes.end(), margin.begin(), margin.end());
    const Bytes opacity = opacityRecord(23, 128);
    attributes.insert(attributes.end(), opacity.begin(), opacity.end());
    style.attributes = attributes;
    return style;
}

}  // namespace cssfilter_cli_test
