/*
 * Reduces the width, style and colour declarations of the four border sides to one BorderReading.
 * readBorders sorts each declaration by side and aspect, then walks the sides and merges those
 * with both a width and a style into one set of line flags and one line width. Side is the index
 * shared by the per-side arrays, so their order must match it. Colours are recorded separately and
 * do not make a side present.
 */
#include "import/border_attributes.h"

#include <algorithm>
#include <optional>
#include <string>

#include "hostdata/style_record.h"
#include "import/length_values.h"
#include "import/passed_over.h"
#include "reader/keywords.h"
#include "base/property_ids.h"
#include "base/value_ids.h"
#include "values/colors.h"

namespace cssfilter {
namespace {

enum Side : std::size_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

enum class Aspect { Width, Style, Color };

struct SideProperty {
    Side side;
    Aspect aspect;
};

// A property that is not listed here gives nullopt, which makes readBorders skip the declaration.
std::optional<SideProperty> sidePropertyOf(std::int16_t property) {
    switch (property) {
        case Property::BorderLeftWidth: return SideProperty{Left, Aspect::Width};
        case Property::BorderTopWidth: return SideProperty{Top, Aspect::Width};
        case Property::BorderRightWidth: return SideProperty{Right, Aspect::Width};
        case Property::BorderBottomWidth: return SideProperty{Bottom, Aspect::Width};
        case Property::BorderLeftStyle: return SideProperty{Left, Aspect::Style};
        case Property::BorderTopStyle: return SideProperty{Top, Aspect::Style};
        case Property::BorderRightStyle: return SideProperty{Right, Aspect::Style};
        case Property::BorderBottomStyle: return SideProperty{Bottom, Aspect::Style};
        case Property::BorderLeftColor: return SideProperty{Left, Aspect::Color};
        case Property::BorderTopColor: return SideProperty{Top, Aspect::Color};
        case Property::BorderRightColor: return SideProperty{Right, Aspect::Color};
        case Property::BorderBottomColor: return SideProperty{Bottom, Aspect::Color};
        default: return std::nullopt;
    }
}

// The sides' bits: in sidesPresent (and frameMask) the sides go left, top,
// right, bottom; in borderFlags they go left, right, top, bottom.
constexpr std::array<std::uint32_t, 4> kPresentBits = {0x1, 0x2, 0x4, 0x8};
constexpr std::array<std::uint32_t, 4> kColorBits = {0x100, 0x200, 0x400, 0x800};
// Entries follow the index order of Side, not the numeric order of the bits: the right side, index
// 2, has 0x4 in sidesPresent but 0x2 here.
constexpr std::array<std::uint16_t, 4> kLineBits = {StyleRecord::BorderFlags::Left, StyleRecord::BorderFlags::Top,
                                                    StyleRecord::BorderFlags::Right,
                                                    StyleRecord::BorderFlags::Bottom};

}  // namespace

std::int32_t borderWidthOf(std::string_view value) {
    switch (valueId(value)) {
        case Value::Medium: return 30;
        case Value::Thick: return 60;
        case Value::Thin: return 15;
        default: break;
    }
    const LengthValue length = parseLength(value);
    // A negative result makes readBorders leave the side out, while the 0 of an em or percent
    // width keeps it in.
    if (length.unit == LengthUnit::None) return -1;
    return toTwips(length);
}

BorderStyleClass borderStyleClassOf(std::string_view value) {
    switch (valueId(value)) {
        case Value::None: return BorderStyleClass::KeywordNone;
        case Value::Dotted:
        case Value::Dashed:
        case Value::Solid:
        case Value::Groove:
        case Value::Ridge:
        case Value::Inset:
        case Value::Outset: return BorderStyleClass::Single;
        case Value::Double: return BorderStyleClass::Double;
        default: return BorderStyleClass::NotGiven;
    }
}

BorderReading readBorders(RecordBuilder& record) {
    BorderReading reading;
    // Value-initialised to 0, which is NotGiven, so a side without a style declaration drops out
    // in the second loop.
    std::array<BorderStyleClass, 4> styles{};
    for (const Declaration* declaration : record.collectDeclarations()) {
        const auto side = sidePropertyOf(declaration->property);
        if (!side || isPassedOver(*declaration)) continue;
        switch (side->aspect) {
            // Width and style are stored even when they come out as -1 or NotGiven, so such a
            // value cancels an earlier one for that side.
            case Aspect::Width: reading.sideWidths[side->side] = borderWidthOf(declaration->value); break;
            case Aspect::Style: styles[side->side] = borderStyleClassOf(declaration->value); break;
            case Aspect::Color: {
                if (const std::optional<ParsedColor> color = parseColor(declaration->value)) {
                    reading.sideColors[side->side] = color->colorRef;
                    reading.colorsGiven |= kColorBits[side->side];
                }
                break;
            }
        }
    }

    std::optional<BorderStyleClass> combined;
    // Runs only after the declarations are all read, because a later one can still change a side's
    // width or style.
    for (std::size_t side = Left; side <= Bottom; ++side) {
        const std::int32_t width = reading.sideWidths[side];
        if (width < 0 || styles[side] == BorderStyleClass::NotGiven) continue;
        reading.sidesPresent |= kPresentBits[side];
        reading.lineFlags = static_cast<std::uint16_t>(reading.lineFlags | kLineBits[side]);
        // Sides with different styles are drawn as single lines.
        if (!combined) {
            combined = styles[side];
        } else if (*combined != styles[side]) {
            // Once mixed, the result stays Single: for double, solid, double the second side sets
            // Single, and the third differs from it and sets Single again.
            combined = BorderStyleClass::Single;
        }
        // 0 stands for no width taken yet, so the first side sets the value and later ones can
        // lower it: 60, 30, 15 twips gives 15.
        reading.lineWidth = reading.lineWidth == 0 ? width : std::min(reading.lineWidth, width);
    }
    // With no side present, combined is empty and neither Single nor Double is set. Four double
    // sides give 0xF | 0x40 = 0x4F.
    if (combined) {
        const bool isDouble = *combined == BorderStyleClass::Double;
        reading.lineFlags = static_cast<std::uint16_t>(
            reading.lineFlags | (isDouble ? StyleRecord::BorderFlags::Double : StyleRecord::BorderFlags::Single));
    }
    return reading;
}

}  // namespace cssfilter
