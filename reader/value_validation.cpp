// Which values each property keeps. Every declaration the reader stores,
// written in the style sheet or produced by a shorthand handler, passes
// here first, so the table below is also what decides which properties the
// style sheet can hold at all: shorthands and the properties the importer
// has no use for accept nothing.
//
// The table is constant data indexed by property id: the keywords a
// property takes and one syntax test. A call costs at most one keyword
// lookup and one test; only a colour test works on a lower-cased copy of
// the value (on the stack for ordinary values).
#include "reader/value_validation.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "reader/keywords.h"
#include "reader/small_buffer.h"
#include "base/property_ids.h"
#include "base/value_ids.h"
#include "reader/value_tokens.h"
#include "values/colors.h"

namespace cssfilter {
namespace {

// The syntax a property accepts besides its keywords.
enum class Syntax : std::uint8_t {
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

struct Acceptance {
    KeywordSet keywords;
    Syntax syntax = Syntax::Nothing;
};

using AcceptanceTable = std::array<Acceptance, kPropertyCount>;

constexpr KeywordSet kBorderStyles{Value::None,  Value::Hidden, Value::Dotted, Value::Dashed, Value::Solid,
                                   Value::Double, Value::Groove, Value::Ridge, Value::Inset, Value::Outset};
constexpr KeywordSet kBorderWidths{Value::Thin, Value::Medium, Value::Thick};

constexpr void accept(AcceptanceTable& table, std::initializer_list<std::int16_t> properties, KeywordSet keywords,
                      Syntax syntax = Syntax::Nothing) {
    for (std::int16_t property : properties) table[static_cast<std::size_t>(property)] = {keywords, syntax};
}

constexpr void acceptSyntax(AcceptanceTable& table, std::initializer_list<std::int16_t> properties, Syntax syntax) {
    accept(table, properties, KeywordSet{}, syntax);
}

// Properties not named here accept nothing: background, background-image,
// background-position, background-repeat, the border shorthands, clip,
// content, the counters, cursor, font, font-size-adjust, font-stretch,
// list-style, list-style-image, margin, marker-offset, outline, padding,
// page, size and text-shadow.
constexpr AcceptanceTable buildAcceptanceTable() {
    using namespace Property;
    namespace V = Value;
    AcceptanceTable t{};
    accept(t, {BackgroundAttachment}, {V::Fixed, V::Scroll});
    acceptSyntax(t,
                 {BackgroundColor, Color, BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor,
                  TextDecorationColor},
                 Syntax::Color);
    accept(t, {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle, OutlineStyle}, kBorderStyles);
    accept(t, {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth, OutlineWidth}, kBorderWidths,
           Syntax::Length);
    accept(t, {BorderCollapse}, {V::Collapse, V::Separate});
    // No bare numbers and no auto: margin-top: 0 and width: auto are dropped.
    acceptSyntax(t,
                 {BorderSpacing, MarginTop, MarginRight, MarginBottom, MarginLeft, PaddingTop, PaddingRight,
                  PaddingBottom, PaddingLeft, MaxHeight, MaxWidth, MinHeight, MinWidth, TextIndent, Width},
                 Syntax::Length);
    accept(t, {Top, Right, Bottom, Left, Height}, {V::Auto}, Syntax::Length);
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
    acceptSyntax(t, {FontFamily, FontSize, Quotes, TextDecoration}, Syntax::AnyValue);
    accept(t, {FontStyle}, {V::Italic, V::Oblique, V::Normal});
    accept(t, {FontVariant}, {V::SmallCaps, V::Normal});
    accept(t, {FontWeight},
           {V::Normal, V::Bold, V::Bolder, V::Lighter, V::Light, V::W100, V::W200, V::W300, V::W400, V::W500,
            V::W600, V::W700, V::W800, V::W900});
    // line-height takes no unitless number.
    accept(t, {LetterSpacing, LineHeight, WordSpacing}, {V::Normal}, Syntax::Length);
    accept(t, {ListStylePosition}, {V::Outside, V::Inside});
    // Not hebrew, cjk-ideographic, hiragana, katakana or their -iroha forms.
    accept(t, {ListStyleType},
           {V::None, V::Disc, V::Circle, V::Square, V::Decimal, V::DecimalLeadingZero, V::LowerRoman,
            V::UpperRoman, V::LowerGreek, V::LowerAlpha, V::LowerLatin, V::UpperAlpha, V::UpperLatin, V::Armenian,
            V::Georgian});
    acceptSyntax(t, {Opacity}, Syntax::Number);
    acceptSyntax(t, {Orphans, Widows}, Syntax::Digits);
    accept(t, {OutlineColor}, {V::Invert}, Syntax::Color);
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
    accept(t, {ZIndex}, {V::Auto}, Syntax::Integer);
    return t;
}

constexpr AcceptanceTable kAcceptance = buildAcceptanceTable();

// A lower-cased copy of a value: on the stack when it is short, as nearly
// every value is, else on the heap.
class LowerCaseCopy {
public:
    explicit LowerCaseCopy(std::string_view text) : bytes_(text.size()) {
        char* const out = bytes_.data();
        for (std::size_t i = 0; i < text.size(); ++i) out[i] = toLowerAscii(text[i]);
        view_ = std::string_view(out, text.size());
    }

    std::string_view view() const { return view_; }

private:
    SmallBuffer<64> bytes_;
    std::string_view view_;
};

}  // namespace

// Keywords are looked up and every syntax but colours tested without a
// lower-cased copy: the lookup folds case itself, and the numeric tests
// compare only their unit's letters in either case (they take no other
// letters at all). Colours are tested on the copy.
bool isValidValue(std::int16_t property, std::string_view value) {
    if (property < 0 || property >= kPropertyCount) return false;
    const Acceptance& acceptance = kAcceptance[static_cast<std::size_t>(property)];
    switch (acceptance.syntax) {
        case Syntax::AnyValue: return true;
        case Syntax::Nothing:
            return !acceptance.keywords.empty() && acceptance.keywords.contains(valueIdIgnoringCase(value));
        default: break;
    }
    if (!acceptance.keywords.empty() && acceptance.keywords.contains(valueIdIgnoringCase(value))) return true;
    switch (acceptance.syntax) {
        case Syntax::Length: return isLengthIgnoringCase(value);
        case Syntax::Color: return isColor(LowerCaseCopy(value).view());
        case Syntax::Number: return isNumber(value);
        case Syntax::Integer: return isInteger(value);
        case Syntax::Digits: return isDigits(value);
        case Syntax::Nothing:
        case Syntax::AnyValue: break;
    }
    return false;
}

}  // namespace cssfilter
