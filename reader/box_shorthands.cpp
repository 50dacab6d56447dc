// The box shorthands: margin, padding, border-color, border-style,
// border-width (the four-sides expansion), border-top / -right / -bottom /
// -left (one side's width, style and colour) and border (all twelve side
// properties). Words are cut by splitWords and tested as written, so a unit
// in capitals ("2PX") is no length here. The emitter tests every value on
// its own: a word that fails drops only its own declaration.
#include <string>
#include <string_view>
#include <vector>

#include "reader/keywords.h"
#include "base/property_ids.h"
#include "reader/shorthand_handlers.h"
#include "reader/value_tokens.h"
#include "values/colors.h"

namespace cssfilter {
namespace {

// Side properties are always listed in this order: top, right, bottom, left.
struct FourSides {
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
    std::int16_t left;
};

constexpr FourSides kMarginSides{Property::MarginTop, Property::MarginRight, Property::MarginBottom,
                                 Property::MarginLeft};
constexpr FourSides kPaddingSides{Property::PaddingTop, Property::PaddingRight, Property::PaddingBottom,
                                  Property::PaddingLeft};
constexpr FourSides kBorderColorSides{Property::BorderTopColor, Property::BorderRightColor,
                                      Property::BorderBottomColor, Property::BorderLeftColor};
constexpr FourSides kBorderStyleSides{Property::BorderTopStyle, Property::BorderRightStyle,
                                      Property::BorderBottomStyle, Property::BorderLeftStyle};
constexpr FourSides kBorderWidthSides{Property::BorderTopWidth, Property::BorderRightWidth,
                                      Property::BorderBottomWidth, Property::BorderLeftWidth};

// The words w1..w4 go to the sides like this, emitted in exactly this order:
//
//   words | declarations
//   ------+-----------------------------------------------
//     1   | top=w1  bottom=w1  right=w1  left=w1
//     2   | top=w1  bottom=w1  right=w2  left=w2
//     3   | top=w1  right=w2   left=w2   bottom=w3
//     4   | top=w1  right=w2   bottom=w3 left=w4
//   other | nothing
//
// The words themselves are not examined here: `words` is a list of texts,
// the words of a value or a group of them.
template <typename Words>
void spreadOverFourSides(DeclarationEmitter& out, std::int16_t shorthand, const FourSides& sides, const Words& words) {
    switch (words.size()) {
        case 1:
            out.emitDeclaration(sides.top, words[0]);
            out.emitDeclaration(sides.bottom, words[0]);
            out.emitDeclaration(sides.right, words[0]);
            out.emitDeclaration(sides.left, words[0]);
            break;
        case 2:
            out.emitDeclaration(sides.top, words[0]);
            out.emitDeclaration(sides.bottom, words[0]);
            out.emitDeclaration(sides.right, words[1]);
            out.emitDeclaration(sides.left, words[1]);
            break;
        case 3:
            out.emitDeclaration(sides.top, words[0]);
            out.emitDeclaration(sides.right, words[1]);
            out.emitDeclaration(sides.left, words[1]);
            out.emitDeclaration(sides.bottom, words[2]);
            break;
        case 4:
            out.emitDeclaration(sides.top, words[0]);
            out.emitDeclaration(sides.right, words[1]);
            out.emitDeclaration(sides.bottom, words[2]);
            out.emitDeclaration(sides.left, words[3]);
            break;
        default:
            for (const std::string_view word : words) out.reportUnusedWord(shorthand, word);
            break;
    }
}

void expandFourSides(DeclarationEmitter& out, std::int16_t shorthand, const FourSides& sides,
                     std::string_view value) {
    spreadOverFourSides(out, shorthand, sides, splitWords(value));
}

// thin, medium and thick become their widths in pixels: 2px, 4px, 6px.
std::string_view pixelWidthText(int pixels) {
    switch (pixels) {
        case 2: return "2px";
        case 4: return "4px";
        default: return "6px";
    }
}

// The properties of one side's shorthand.
struct SideProperties {
    std::int16_t shorthand;
    std::int16_t width;
    std::int16_t style;
    std::int16_t color;
};

// The side's properties by name. A side that is none of the four has no
// property of its own: each id is whatever the table says of the composed
// name (-1).
SideProperties sidePropertiesOf(std::string_view side) {
    if (side == "top") {
        return {Property::BorderTop, Property::BorderTopWidth, Property::BorderTopStyle, Property::BorderTopColor};
    }
    if (side == "right") {
        return {Property::BorderRight, Property::BorderRightWidth, Property::BorderRightStyle,
                Property::BorderRightColor};
    }
    if (side == "bottom") {
        return {Property::BorderBottom, Property::BorderBottomWidth, Property::BorderBottomStyle,
                Property::BorderBottomColor};
    }
    if (side == "left") {
        return {Property::BorderLeft, Property::BorderLeftWidth, Property::BorderLeftStyle, Property::BorderLeftColor};
    }
    const std::string prefix = "border-" + std::string(side);
    return {propertyId(prefix), propertyId(prefix + "-width"), propertyId(prefix + "-style"),
            propertyId(prefix + "-color")};
}

}  // namespace

void expandMargin(DeclarationEmitter& out, std::string_view value) {
    expandFourSides(out, Property::Margin, kMarginSides, value);
}

void expandPadding(DeclarationEmitter& out, std::string_view value) {
    expandFourSides(out, Property::Padding, kPaddingSides, value);
}

void expandBorderColor(DeclarationEmitter& out, std::string_view value) {
    expandFourSides(out, Property::BorderColor, kBorderColorSides, value);
}

void expandBorderStyle(DeclarationEmitter& out, std::string_view value) {
    expandFourSides(out, Property::BorderStyle, kBorderStyleSides, value);
}

// The width keywords are passed on as they are here; the validator accepts
// them.
void expandBorderWidth(DeclarationEmitter& out, std::string_view value) {
    expandFourSides(out, Property::BorderWidth, kBorderWidthSides, value);
}

// Each word sets one of the side's three properties, by the first test it
// passes: a length or a width keyword (as pixels) sets the width, a border
// style the style, a colour the colour. Two lengths give two width
// declarations, in word order.
void expandBorderSide(DeclarationEmitter& out, std::string_view value, std::string_view side) {
    const SideProperties properties = sidePropertiesOf(side);
    for (const std::string_view word : splitWords(value)) {
        if (isLength(word)) {
            out.emitDeclaration(properties.width, word);
        } else if (int pixels = borderWidthPixels(word); pixels != 0) {
            out.emitDeclaration(properties.width, pixelWidthText(pixels));
        } else if (isBorderStyle(word)) {
            out.emitDeclaration(properties.style, word);
        } else if (isColor(word)) {
            out.emitDeclaration(properties.color, word);
        } else {
            out.reportUnusedWord(properties.shorthand, word);
        }
    }
}

// The words are sorted into widths, styles and colours (no word passes two
// of the tests), and each group is then spread over the four sides by its
// own number of words: border: 1px solid red red blue gives four widths,
// four styles, and red top and bottom, blue right and left.
void expandBorder(DeclarationEmitter& out, std::string_view value) {
    std::vector<std::string_view> widths;
    std::vector<std::string_view> styles;
    std::vector<std::string_view> colors;
    const std::vector<std::string> words = splitWords(value);
    for (const std::string_view word : words) {
        if (isLength(word)) {
            widths.push_back(word);
        } else if (isBorderStyle(word)) {
            styles.push_back(word);
        } else if (isColor(word)) {
            colors.push_back(word);
        } else if (int pixels = borderWidthPixels(word); pixels != 0) {
            widths.push_back(pixelWidthText(pixels));
        } else {
            out.reportUnusedWord(Property::Border, word);
        }
    }
    // An empty group emits nothing, as does one of more than four words.
    spreadOverFourSides(out, Property::Border, kBorderWidthSides, widths);
    spreadOverFourSides(out, Property::Border, kBorderStyleSides, styles);
    spreadOverFourSides(out, Property::Border, kBorderColorSides, colors);
}

}  // namespace cssfilter
