/*
 * Picks the sentence that explains a difference between a source declaration and what export
 * writes, and decides whether two values differ at all. The explanations come from fixed property
 * tables and from the facts in StyleTrip; the tests run in order and the first match returns, so
 * their order is part of the result. Nothing here keeps state between calls. The sentences are
 * plain text, with typographic quotes and apostrophes written as UTF-8.
 */
#include "cli/preview/words.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/property_ids.h"
#include "cli/host/plain_text.h"
#include "reader/keywords.h"
#include "reader/value_tokens.h"

namespace cssfilter::cli {
namespace {

namespace P = cssfilter::Property;

template <std::size_t N>
bool isOneOf(std::int16_t property, const std::array<std::int16_t, N>& properties) {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
}

// Properties whose declarations the importer stores but never reads.
constexpr std::array<std::int16_t, 45> kNeverImported = {
    P::Background, P::BackgroundAttachment, P::BackgroundImage, P::BackgroundPosition, P::BackgroundRepeat,
    P::BorderCollapse, P::BorderColor, P::BorderSpacing, P::BorderWidth, P::CaptionSide, P::Clear, P::Clip,
    P::Content, P::CounterIncrement, P::CounterReset, P::Cursor, P::EmptyCells, P::Font, P::FontSizeAdjust,
    P::FontStretch, P::FontVariant, P::LetterSpacing, P::ListStyle, P::ListStyleImage, P::ListStylePosition,
    P::MarkerOffset, P::MaxHeight, P::MaxWidth, P::MinHeight, P::MinWidth, P::Outline, P::OutlineColor,
    P::OutlineStyle, P::OutlineWidth, P::Overflow, P::Page, P::Quotes, P::Size, P::TableLayout,
    P::TextDecorationColor, P::TextShadow, P::TextTransform, P::UnicodeBidi, P::Visibility, P::WordSpacing,
};

// What export writes for a character style.
constexpr std::array<std::int16_t, 7> kCharacterProperties = {
    P::FontFamily, P::FontSize, P::FontWeight, P::FontStyle, P::TextDecoration, P::Color, P::BackgroundColor,
};

// What a table-like style keeps in its frame rather than in paragraph fields.
constexpr std::array<std::int16_t, 17> kFrameBoxProperties = {
    P::PaddingTop, P::PaddingLeft, P::PaddingRight, P::PaddingBottom, P::VerticalAlign,
    P::BorderBottomColor, P::BorderBottomStyle, P::BorderBottomWidth, P::BorderLeftColor,
    P::BorderLeftStyle, P::BorderLeftWidth, P::BorderRightColor, P::BorderRightStyle,
    P::BorderRightWidth, P::BorderTopColor, P::BorderTopStyle, P::BorderTopWidth,
};

// What export leaves out for the style named body.
constexpr std::array<std::int16_t, 6> kNotForBody = {
    P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft, P::TextIndent, P::BackgroundColor,
};

// This table and the next two are disjoint, so changeHint may test them in any order. A property
// added to two of them would get the hint of whichever is tested first.
constexpr std::array<std::int16_t, 8> kColorProperties = {
    P::Color, P::BackgroundColor, P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor,
    P::BorderLeftColor, P::OutlineColor, P::TextDecorationColor,
};

// Lengths for which changeHint speaks of points. Border widths stand in their own table because
// their hint speaks of whole pixels.
constexpr std::array<std::int16_t, 10> kPointLengths = {
    P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft, P::PaddingTop, P::PaddingRight,
    P::PaddingBottom, P::PaddingLeft, P::TextIndent, P::FontSize,
};

constexpr std::array<std::int16_t, 4> kBorderWidths = {
    P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth, P::BorderLeftWidth,
};

std::string quotedText(std::string_view text) { return "\u201C" + std::string(text) + "\u201D"; }

// An id without a name gives the neutral words "a property", so that no null pointer reaches
// std::string.
std::string nameOf(std::int16_t property) {
    const char* name = propertyName(property);
    return name != nullptr ? name : "a property";
}

// Takes off one layer, and the two quote characters need not be the same kind. The size test keeps
// a lone quote character from counting as both opening and closing quote.
std::string_view withoutQuotes(std::string_view text) {
    const auto isQuote = [](char c) { return c == '"' || c == '\''; };
    if (text.size() >= 2 && isQuote(text.front()) && isQuote(text.back())) return text.substr(1, text.size() - 2);
    return text;
}

// A number and the unit behind it: "1.50pt" gives 1.5 and "pt".
bool splitNumber(std::string_view text, double& number, std::string& unit) {
    // strtod reads up to a zero byte, which a string_view does not promise, hence the copy.
    const std::string copy(text);
    char* end = nullptr;
    number = std::strtod(copy.c_str(), &end);
    // No character was consumed, so the text does not start with a number; "auto" ends here.
    if (end == copy.c_str()) return false;
    // Everything behind the number counts as the unit: "1.5em" gives "em", and "1px solid" gives
    // "px solid", so the rest of a longer value is compared too.
    unit = lowerCopy(std::string_view(end));
    return true;
}

}  // namespace

// The default covers 0 and any other number, so an unexpected kind still yields a sentence.
std::string kindText(std::uint16_t kind) {
    switch (kind) {
        case 1: return "paragraph style";
        case 2: return "character style";
        default: return "neither paragraph nor character style";
    }
}

// Goes from the general to the particular: a reason that holds for the whole style comes first,
// then display, then the property tables, then the records of this one style. A letter-spacing in
// a character style, for example, is explained by kNeverImported and does not reach the character
// style test.
std::string lostReason(std::int16_t property, const StyleTrip& trip) {
    if (!trip.noCss.empty()) return trip.noCss;
    if (property == P::Display) {
        std::string text = "display only decides what kind of style this is (" + kindText(trip.kind);
        if (!trip.displayCode.empty()) text += ", display record " + quotedText(trip.displayCode);
        return text + "); export writes no display";
    }
    // Must stay ahead of the tests on the kind of style, since this reason holds for paragraph and
    // character styles alike.
    if (isOneOf(property, kNeverImported)) return "the host\u2019s styles have no place for it";
    if (trip.kind == 2 && !isOneOf(property, kCharacterProperties)) {
        return "a character style is written with its character formatting only";
    }
    if (trip.hasFrame && isOneOf(property, kFrameBoxProperties)) {
        return "it goes into the frame of this table-like style, which export does not write";
    }
    // Comes before the text-indent test below, so an indent on a body style that is also a list
    // gets the sentence about body.
    if (trip.bodyStyle && isOneOf(property, kNotForBody)) {
        return "export writes no margins, first-line indent or paragraph background for the style named body";
    }
    // The attribute records are matched by name, not by id, and the comparison is exact, including
    // letter case.
    const std::string name = nameOf(property);
    if (std::find(trip.attributeTypes.begin(), trip.attributeTypes.end(), name) != trip.attributeTypes.end()) {
        return "the host keeps it in an attribute record (" + quotedText(name) + "), which export does not read";
    }
    if (property == P::TextIndent && trip.writtenAsList) {
        return "export writes a first-line indent only for a style that is no list, and the record gives this "
               "one a list type (see list-style-type)";
    }
    return "it does not come back from the host\u2019s style";
}

// Knows only the property, not the two values, so the hint describes the general form that export
// uses. An empty result means that no table or single test matched.
std::string changeHint(std::int16_t property) {
    if (isOneOf(property, kColorProperties)) return "colours are written as #RRGGBB";
    if (isOneOf(property, kBorderWidths)) return "border widths are written in whole pixels";
    if (isOneOf(property, kPointLengths)) return "lengths are written in points";
    if (property == P::LineHeight) return "line spacing is written in points or as a percentage";
    if (property == P::FontWeight) return "a weight is written as bold (700) or normal";
    if (property == P::FontFamily) return "the font list becomes the one face name the host keeps";
    return {};
}

// Takes the name as text, since the declaration comes from export and has no reader id here. The
// match is exact and also covers shorthand names such as "margin"; a name not listed gets the
// general sentence at the end.
std::string addedReason(std::string_view exportedProperty) {
    if (exportedProperty == "text-align") return "export writes an alignment for every paragraph style";
    if (exportedProperty == "margin") return "export writes the four margins of every paragraph style but body";
    if (exportedProperty == "text-indent") {
        return "export writes the first-line indent of every paragraph style that is no list";
    }
    if (exportedProperty == "font-style") return "export writes italic or normal for every paragraph style";
    if (exportedProperty == "list-style-type" || exportedProperty == "list-style-position") {
        return "the record\u2019s list type is not \u201Cno list\u201D, so export writes a list style";
    }
    if (exportedProperty == "widows" || exportedProperty == "orphans") {
        return "widow and orphan control is written as a pair";
    }
    if (exportedProperty == "border-color" || exportedProperty == "border-style" ||
        exportedProperty == "border-width" || exportedProperty == "padding") {
        return "a bordered paragraph is written with colour, style, width and padding";
    }
    return "written from the style\u2019s record";
}

// White space goes first and quotes second, so blanks inside the quotes still count.
bool sameValue(std::string_view a, std::string_view b) {
    a = withoutQuotes(trimmed(a));
    b = withoutQuotes(trimmed(b));
    if (lowerCopy(a) == lowerCopy(b)) return true;
    double numberA = 0;
    double numberB = 0;
    std::string unitA;
    std::string unitB;
    // Units are compared, never converted: "1.50pt" equals "1.5pt", but "12pt" differs from
    // "16px", and "0" differs from "0pt" because one unit is empty.
    return splitNumber(a, numberA, unitA) && splitNumber(b, numberB, unitB) && numberA == numberB && unitA == unitB;
}

}  // namespace cssfilter::cli
