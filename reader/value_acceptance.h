// Which values each property accepts: for every property id, the value
// keywords it takes and the one syntax test it applies besides them. The
// reader's validation (value_validation.h) decides by this table alone, and
// the reference of the CSS the filter reads (docs/css-support.md) is
// generated from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "base/property_ids.h"
#include "base/value_ids.h"
#include "reader/keywords.h"

namespace cssfilter {

// The syntax a property accepts besides its keywords.
enum class ValueSyntax : std::uint8_t {
    Nothing,   // keywords only (and no keywords: the property is never kept)
    AnyValue,  // every text, inherit included
    Length,    // isLength
    Color,     // isColor
    Number,    // isNumber
    Integer,   // isInteger
    Digits,    // isDigits
};

// A set of value keyword ids, 0 to 173, as bits.
class KeywordSet {
public:
    constexpr KeywordSet() = default;
    constexpr KeywordSet(std::initializer_list<std::int16_t> ids) {
        for (std::int16_t id : ids) {
            auto bit = static_cast<std::size_t>(id);
            words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    constexpr bool contains(std::int16_t id) const {
        auto bit = static_cast<std::size_t>(id);
        return id > 0 && (words_[bit / 64] >> (bit % 64) & 1u) != 0;
    }
    constexpr bool empty() const { return words_[0] == 0 && words_[1] == 0 && words_[2] == 0; }

private:
    std::array<std::uint64_t, 3> words_{};
};
static_assert(kValueKeywordCount < 3 * 64);

struct ValueAcceptance {
    KeywordSet keywords;
    ValueSyntax syntax = ValueSyntax::Nothing;
};

using AcceptanceTable = std::array<ValueAcceptance, kPropertyCount>;

namespace acceptance_terms {

constexpr KeywordSet kBorderStyles{Value::None,  Value::Hidden, Value::Dotted, Value::Dashed, Value::Solid,
                                   Value::Double, Value::Groove, Value::Ridge, Value::Inset, Value::Outset};
constexpr KeywordSet kBorderWidths{Value::Thin, Value::Medium, Value::Thick};

constexpr void accept(AcceptanceTable& table, std::initializer_list<std::int16_t> properties, KeywordSet keywords,
                      ValueSyntax syntax = ValueSyntax::Nothing) {
    for (std::int16_t property : properties) table[static_cast<std::size_t>(property)] = {keywords, syntax};
}

constexpr void acceptSyntax(AcceptanceTable& table, std::initializer_list<std::int16_t> properties,
                            ValueSyntax syntax) {
    accept(table, properties, KeywordSet{}, syntax);
}

}  // namespace acceptance_terms

// Properties not named here accept nothing: background, background-image,
// background-position, background-repeat, the border shorthands, clip,
// content, the counters, cursor, font, font-size-adjust, font-stretch,
// list-style, list-style-image, margin, marker-offset, outline, padding,
// page, size and text-shadow.
constexpr AcceptanceTable buildAcceptanceTable() {
    using namespace Property;
    using namespace acceptance_terms;
    namespace V = Value;
    AcceptanceTable t{};
    accept(t, {BackgroundAttachment}, {V::Fixed, V::Scroll});
    acceptSyntax(t,
                 {BackgroundColor, Color, BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor,
                  TextDecorationColor},
                 ValueSyntax::Color);
    accept(t, {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle, OutlineStyle}, kBorderStyles);
    accept(t, {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth, OutlineWidth}, kBorderWidths,
           ValueSyntax::Length);
    accept(t, {BorderCollapse}, {V::Collapse, V::Separate});
    // No bare numbers and no auto: margin-top: 0 and width: auto are dropped.
    acceptSyntax(t,
                 {BorderSpacing, MarginTop, MarginRight, MarginBottom, MarginLeft, PaddingTop, PaddingRight,
                  PaddingBottom, PaddingLeft, MaxHeight, MaxWidth, MinHeight, MinWidth, TextIndent, Width},
                 ValueSyntax::Length);
    accept(t, {Top, Right, Bottom, Left, Height}, {V::Auto}, ValueSyntax::Length);
    accept(t, {CaptionSide}, {V::Top, V::Bottom});
    accept(t, {Clear}, {V::None, V::Left, V::Right, V::Both});
    accept(t, {Direction}, {V::Ltr, V::Rtl});
    // Not compact or marker, although they are keywords.
    accept(t, {Display},
           {V::None, V::Inline, V::Block, V::ListItem, V::RunIn, V::Table, V::InlineTable, V::TableRowGroup,
            V::TableHeaderGroup, V::TableFooterGroup, V::TableRow, V::TableColumnGroup, V::TableColumn,
            V::TableCell, V::TableCaption});
    accept(t, {EmptyCells}, {V::Hide, V::Show});
    accept(t, {Float}, {V::None, V::Left, V::Right});
    // font-size keeps keyword sizes and percentages for the importer.
    acceptSyntax(t, {FontFamily, FontSize, Quotes, TextDecoration}, ValueSyntax::AnyValue);
    accept(t, {FontStyle}, {V::Italic, V::Oblique, V::Normal});
    accept(t, {FontVariant}, {V::SmallCaps, V::Normal});
    accept(t, {FontWeight},
           {V::Normal, V::Bold, V::Bolder, V::Lighter, V::Light, V::W100, V::W200, V::W300, V::W400, V::W500,
            V::W600, V::W700, V::W800, V::W900});
    // line-height takes no unitless number.
    accept(t, {LetterSpacing, LineHeight, WordSpacing}, {V::Normal}, ValueSyntax::Length);
    accept(t, {ListStylePosition}, {V::Outside, V::Inside});
    // Not hebrew, cjk-ideographic, hiragana, katakana or their -iroha forms.
    accept(t, {ListStyleType},
           {V::None, V::Disc, V::Circle, V::Square, V::Decimal, V::DecimalLeadingZero, V::LowerRoman,
            V::UpperRoman, V::LowerGreek, V::LowerAlpha, V::LowerLatin, V::UpperAlpha, V::UpperLatin, V::Armenian,
            V::Georgian});
    acceptSyntax(t, {Opacity}, ValueSyntax::Number);
    acceptSyntax(t, {Orphans, Widows}, ValueSyntax::Digits);
    accept(t, {OutlineColor}, {V::Invert}, ValueSyntax::Color);
    accept(t, {Overflow}, {V::Hidden, V::Auto, V::Visible, V::Scroll});
    accept(t, {PageBreakAfter, PageBreakBefore}, {V::Left, V::Right, V::Auto, V::Always, V::Avoid});
    accept(t, {PageBreakInside}, {V::Auto, V::Avoid});
    accept(t, {Position}, {V::Absolute, V::Fixed, V::Relative, V::Static});
    accept(t, {TableLayout}, {V::Auto, V::Fixed});
    // Not -konq-center.
    accept(t, {TextAlign}, {V::Left, V::Right, V::Center, V::Justify});
    accept(t, {TextTransform}, {V::None, V::Capitalize, V::Uppercase, V::Lowercase});
    accept(t, {UnicodeBidi}, {V::Normal, V::BidiOverride, V::Embed});
    // No lengths.
    accept(t, {VerticalAlign},
           {V::Baseline, V::Sub, V::Super, V::Top, V::TextTop, V::Middle, V::Bottom, V::TextBottom});
    accept(t, {Visibility}, {V::Hidden, V::Visible, V::Collapse});
    accept(t, {WhiteSpace}, {V::Normal, V::Nowrap, V::Pre});
    accept(t, {ZIndex}, {V::Auto}, ValueSyntax::Integer);
    return t;
}

inline constexpr AcceptanceTable kAcceptance = buildAcceptanceTable();

// What `property` (0 to kPropertyCount - 1) accepts.
constexpr const ValueAcceptance& acceptanceOf(std::int16_t property) {
    return kAcceptance[static_cast<std::size_t>(property)];
}

}  // namespace cssfilter
