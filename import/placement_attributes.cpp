/*
 * Turns placement and page properties into attribute records appended to the record being built,
 * without touching its fixed fields. Width, height and the offsets go through measureOf, which
 * picks a unit code and an integer value, while position, float, page breaks and direction become
 * records that carry only a code. An absent property appends nothing, and records appear in the
 * order of the calls.
 */
#include "import/placement_attributes.h"

#include <array>

#include "import/length_values.h"
#include "base/property_ids.h"
#include "base/value_ids.h"
#include "values/number_text.h"

namespace cssfilter {
namespace {

using namespace AttributeRecord;

// Measures below 0 are not written.
void writeMeasure(RecordBuilder& record, std::int16_t property, std::uint32_t attrType) {
    const std::string_view text = record.propertyText(property);
    if (text.empty()) return;
    const auto measure = measureOf(text);
    // A measure of 0 is written, but -5pt reads as -100 twips and leaves no record, for offsets as
    // well.
    if (measure && measure->value >= 0) record.appendIntAttribute(attrType, measure->code, measure->value);
}

// Serves both page-break properties. An explicit auto has a code of its own and so differs from an
// absent property, which gives no record.
std::optional<std::uint32_t> sideOrBreakCode(std::int16_t keyword) {
    switch (keyword) {
        case Value::Left: return SideLeft;
        case Value::Right: return SideRight;
        case Value::Auto: return BreakAuto;
        case Value::Always: return BreakAlways;
        case Value::Avoid: return BreakAvoid;
        default: return std::nullopt;
    }
}

}  // namespace

// Em keeps two decimals while percent loses its fraction: 1.5em gives 150 and 33.3% gives 33. Text
// without a usable unit, such as auto or a bare number, gives no measure.
std::optional<Measure> measureOf(std::string_view text) {
    const LengthValue length = parseLength(text);
    if (isAbsolute(length.unit)) return Measure{UnitTwips, toTwips(length)};
    if (length.unit == LengthUnit::Em) return Measure{UnitEmHundredths, truncateToInt32(length.number * 100)};
    if (length.unit == LengthUnit::Percent) return Measure{UnitPercent, truncateToInt32(length.number)};
    return std::nullopt;
}

std::uint8_t opacityByte(std::string_view text) {
    double alpha = readLeadingDouble(text);
    // Negated because an ordered comparison with NaN is false, so a plain test for alpha <= 0
    // would let it through.
    if (!(alpha > 0)) alpha = 0;  // NaN included
    if (alpha >= 1) alpha = 1;
    // The clamped product lies in 0 to 255 and fits the byte; 0.5 gives 127.5, which rounds to
    // 128.
    return static_cast<std::uint8_t>(roundHalfAway(alpha * 255));
}

void writeWidth(RecordBuilder& record) { writeMeasure(record, Property::Width, Width); }

void writeHeight(RecordBuilder& record) { writeMeasure(record, Property::Height, Height); }

void writeOffsets(RecordBuilder& record) {
    writeMeasure(record, Property::Top, OffsetTop);
    writeMeasure(record, Property::Right, OffsetRight);
    writeMeasure(record, Property::Bottom, OffsetBottom);
    writeMeasure(record, Property::Left, OffsetLeft);
}

void writePosition(RecordBuilder& record) {
    if (record.propertyText(Property::Position).empty()) return;
    std::uint32_t code = 0;
    switch (record.propertyKeyword(Property::Position)) {
        case Value::Static: code = PositionStatic; break;
        case Value::Relative: code = PositionRelative; break;
        case Value::Absolute: code = PositionAbsolute; break;
        case Value::Fixed: code = PositionFixed; break;
        default: return;
    }
    record.appendCodeAttribute(Position, code);
}

void writeFloat(RecordBuilder& record) {
    switch (record.propertyKeyword(Property::Float)) {
        case Value::Left: record.appendCodeAttribute(Float, SideLeft); break;
        case Value::Right: record.appendCodeAttribute(Float, SideRight); break;
        default: break;
    }
}

void writePageBreaks(RecordBuilder& record) {
    if (const auto before = sideOrBreakCode(record.propertyKeyword(Property::PageBreakBefore))) {
        record.appendCodeAttribute(PageBreakBefore, *before);
    }
    if (const auto after = sideOrBreakCode(record.propertyKeyword(Property::PageBreakAfter))) {
        record.appendCodeAttribute(PageBreakAfter, *after);
    }
}

void writeExtras(RecordBuilder& record) {
    const std::string_view zIndex = record.propertyText(Property::ZIndex);
    // "auto" reads as 0.
    if (!zIndex.empty()) record.appendIntAttribute(StackingOrder, 0, readLeadingInt(zIndex));

    const std::string_view opacity = record.propertyText(Property::Opacity);
    if (!opacity.empty()) record.appendByteAttribute(Opacity, opacityByte(opacity));

    const std::int16_t direction = record.propertyKeyword(Property::Direction);
    if (direction != 0) {
        // A keyword other than ltr and rtl still gets a record, with the code for neither.
        const std::uint32_t code = direction == Value::Ltr   ? DirectionLtr
                                   : direction == Value::Rtl ? DirectionRtl
                                                             : DirectionNeither;
        record.appendCodeAttribute(Direction, code);
    }
}

}  // namespace cssfilter
