/*
 * Evaluates a @media prelude against the one medium and page described by the options. The list is
 * cut at its commas, and each query is read by recursive descent over a cursor: media type, then
 * conditions, then single features in parentheses. Features take their values from a fixed table
 * and are compared in a common unit, such as points for lengths. Results are three-valued until
 * the very end, where only True counts as a match. A syntax error is thrown as Malformed and fails
 * just the query it is in.
 */
#include "lower/rules/media_query.h"

#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "lower/rules/component_cursor.h"
#include "lower/values/length_units.h"

namespace cssfilter::lower {
namespace {

// Media queries have three truth values: a feature nobody knows is neither.
enum class Truth { False, True, Unknown };

// Unknown stays Unknown, so putting "not" in front of an unknown feature does not make the query
// match.
Truth negate(Truth t) {
    if (t == Truth::Unknown) return t;
    return t == Truth::True ? Truth::False : Truth::True;
}
// One False settles the result even beside an Unknown; True with Unknown stays Unknown.
Truth both(Truth a, Truth b) {
    if (a == Truth::False || b == Truth::False) return Truth::False;
    return (a == Truth::True && b == Truth::True) ? Truth::True : Truth::Unknown;
}
// The mirror of both(): one True settles it, so "(color) or (something-unknown)" still matches.
Truth either(Truth a, Truth b) {
    if (a == Truth::True || b == Truth::True) return Truth::True;
    return (a == Truth::False && b == Truth::False) ? Truth::False : Truth::Unknown;
}
Truth truthOf(bool b) { return b ? Truth::True : Truth::False; }

// A query that does not parse.
struct Malformed {};

// The initial font size, 16px, is the em of a media query.
constexpr double kMediaEmPt = 12;
constexpr double kResolutionDppx = 1;

enum class FeatureKind { Length, Ratio, Resolution, Integer, Keyword };

// What the page has for a feature. `kind` tells which of the other two members counts, and also
// how the value in the query is to be read. `word` views a string literal, so it stays valid after
// featureOf() returns.
struct FeatureValue {
    FeatureKind kind = FeatureKind::Keyword;
    double number = 0;      // Length in points, Ratio, Resolution in dppx, Integer
    std::string_view word;  // Keyword
};

// Expects the name in lower case and without a min- or max- prefix; a name not in the table gives
// nullopt, which the callers turn into Unknown. With the default width of 468pt the height is
// 648pt, so the aspect ratio is about 0.72 and the orientation portrait.
std::optional<FeatureValue> featureOf(std::string_view name, const LoweringOptions& options) {
    bool print = options.medium == Medium::Print;
    auto length = [](double pt) { return FeatureValue{FeatureKind::Length, pt, {}}; };
    auto keyword = [](std::string_view word) { return FeatureValue{FeatureKind::Keyword, 0, word}; };
    auto integer = [](double n) { return FeatureValue{FeatureKind::Integer, n, {}}; };
    double width = options.pageWidthPt;
    double height = options.pageHeightPt();
    if (name == "width" || name == "device-width") return length(width);
    if (name == "height" || name == "device-height") return length(height);
    if (name == "aspect-ratio" || name == "device-aspect-ratio")
        return FeatureValue{FeatureKind::Ratio, width / height, {}};
    if (name == "orientation") return keyword(height >= width ? "portrait" : "landscape");
    if (name == "resolution") return FeatureValue{FeatureKind::Resolution, kResolutionDppx, {}};
    if (name == "color") return integer(8);
    if (name == "color-index" || name == "monochrome" || name == "grid") return integer(0);
    if (name == "hover" || name == "any-hover") return keyword(print ? "none" : "hover");
    if (name == "pointer" || name == "any-pointer") return keyword(print ? "none" : "fine");
    if (name == "scripting") return keyword(print ? "none" : "enabled");
    if (name == "update") return keyword(print ? "none" : "fast");
    if (name == "overflow-block") return keyword(print ? "paged" : "scroll");
    if (name == "overflow-inline") return keyword(print ? "none" : "scroll");
    if (name == "prefers-color-scheme") return keyword("light");
    if (name == "prefers-reduced-motion" || name == "prefers-reduced-transparency" ||
        name == "prefers-reduced-data" || name == "prefers-contrast")
        return keyword("no-preference");
    if (name == "forced-colors" || name == "inverted-colors") return keyword("none");
    if (name == "color-gamut") return keyword("srgb");
    if (name == "dynamic-range" || name == "video-dynamic-range") return keyword("standard");
    if (name == "display-mode") return keyword("browser");
    return std::nullopt;
}

// The value a feature is compared with, in the feature's own kind.
std::optional<double> comparedNumber(ComponentCursor& cursor, FeatureKind kind, const LoweringOptions& options) {
    const ComponentValue* value = cursor.next();
    if (value == nullptr || value->kind != ComponentValue::Kind::Token) return std::nullopt;
    const Token& token = value->token;
    switch (kind) {
    case FeatureKind::Length: {
        // Zero is the one length that may go without a unit; "width: 400" falls through to the
        // next line and gives no value.
        if (token.kind == TokenKind::Number && token.number == 0) return 0.0;
        if (token.kind != TokenKind::Dimension) return std::nullopt;
        UnitContext units{options, kMediaEmPt};
        std::optional<Quantity> quantity = quantityOfDimension(token.number, token.value, units);
        if (!quantity) return std::nullopt;
        // An em here is the fixed 12pt, whatever root font size the options hold: 30em is 360pt.
        if (quantity->kind == QuantityKind::Em) return quantity->value * kMediaEmPt;
        if (quantity->kind != QuantityKind::Length) return std::nullopt;
        return quantity->value;
    }
    case FeatureKind::Ratio: {
        if (token.kind != TokenKind::Number) return std::nullopt;
        double numerator = token.number;
        // A number alone is a ratio over 1. With a slash, "16/9" gives about 1.78, and a zero
        // denominator gives no value instead of a division by zero.
        if (!cursor.takeDelim('/')) return numerator;
        const ComponentValue* denominator = cursor.next();
        if (denominator == nullptr || !denominator->isToken(TokenKind::Number) || denominator->token.number == 0)
            return std::nullopt;
        return numerator / denominator->token.number;
    }
    case FeatureKind::Resolution: {
        if (token.kind != TokenKind::Dimension) return std::nullopt;
        std::string unit = lowerCopy(token.value);
        if (unit == "dppx" || unit == "x") return token.number;
        // 96 dots per inch make one dppx, so 192dpi is 2; for dpcm the 2.54 centimetres of an inch
        // come in first.
        if (unit == "dpi") return token.number / 96;
        if (unit == "dpcm") return token.number * 2.54 / 96;
        return std::nullopt;
    }
    case FeatureKind::Integer:
        if (token.kind != TokenKind::Number || !token.isInteger) return std::nullopt;
        return token.number;
    case FeatureKind::Keyword: return std::nullopt;
    }
    return std::nullopt;
}

enum class Comparison { Less, LessOrEqual, Equal, GreaterOrEqual, Greater };

// Takes nothing when no comparison comes next, so the caller can still try something else at the
// same place.
std::optional<Comparison> takeComparison(ComponentCursor& cursor) {
    if (cursor.takeDelim('=')) return Comparison::Equal;
    // The "=" must follow directly. In "< =" it is left in place, and then read as the value,
    // which fails.
    if (cursor.takeDelim('<')) return cursor.takeDelim('=', false) ? Comparison::LessOrEqual : Comparison::Less;
    if (cursor.takeDelim('>')) return cursor.takeDelim('=', false) ? Comparison::GreaterOrEqual : Comparison::Greater;
    return std::nullopt;
}

// Turns a comparison round for swapped sides: "600px < width" is the same as "width > 600px".
// Equal stays as it is.
Comparison flipped(Comparison c) {
    switch (c) {
    case Comparison::Less: return Comparison::Greater;
    case Comparison::LessOrEqual: return Comparison::GreaterOrEqual;
    case Comparison::GreaterOrEqual: return Comparison::LessOrEqual;
    case Comparison::Greater: return Comparison::Less;
    default: return c;
    }
}

// The strict comparisons give way by the same tolerance that the inclusive ones gain, so Less is
// exactly the opposite of GreaterOrEqual. Against 468, a value of 467.9995 is equal and not less.
bool compare(double left, Comparison c, double right) {
    // Lengths come from unit conversions: a thousandth of a point is equal.
    constexpr double kTolerance = 1e-3;
    switch (c) {
    case Comparison::Less: return left < right - kTolerance;
    case Comparison::LessOrEqual: return left <= right + kTolerance;
    case Comparison::Equal: return left >= right - kTolerance && left <= right + kTolerance;
    case Comparison::GreaterOrEqual: return left >= right - kTolerance;
    case Comparison::Greater: return left > right + kTolerance;
    }
    return false;
}

class MediaQueryEvaluator {
public:
    explicit MediaQueryEvaluator(const LoweringOptions& options) : options_(options) {}

    bool matches(std::span<const ComponentValue> query) {
        try {
            ComponentCursor cursor(query);
            Truth t = evaluateQuery(cursor);
            // Values left over make the query fail even if the part read was True, as in "screen
            // or (color)", where the reading stops at "or".
            if (!cursor.atEnd()) return false;
            return t == Truth::True;
        } catch (const Malformed&) {
            return false;
        }
    }

private:
    // Reads either a bare condition or an optional "not" or "only", a media type and an optional
    // "and" with more conditions. An empty query, as between two commas, is malformed.
    Truth evaluateQuery(ComponentCursor& cursor) {
        const ComponentValue* first = cursor.peek();
        if (first == nullptr) throw Malformed{};
        // Without a media type in front, "or" is allowed between the conditions.
        if (!first->isToken(TokenKind::Ident)) return evaluateCondition(cursor, true);
        bool negated = false;
        if (equalsIgnoringCase(first->token.value, "not") || equalsIgnoringCase(first->token.value, "only")) {
            negated = equalsIgnoringCase(first->token.value, "not");
            cursor.next();
            const ComponentValue* type = cursor.peek();
            if (type == nullptr) throw Malformed{};
            if (!type->isToken(TokenKind::Ident)) {
                // "only" has to be followed by a media type; just "not" may stand before a
                // parenthesis.
                if (!negated) throw Malformed{};
                return negate(evaluateInParens(cursor));  // "not (condition)"
            }
        }
        // next() cannot be null here: the value ahead was peeked at above and is an identifier.
        Truth t = evaluateType(cursor.next()->token.value);
        // After a type, "or" is not taken: in "screen and (color) or (hover)" it stays unread, and
        // matches() turns the query down.
        if (cursor.takeIdent("and")) t = both(t, evaluateCondition(cursor, false));
        // "not" covers the type and its conditions together: for print, "not screen and (color)"
        // is the negation of False, so it matches.
        return negated ? negate(t) : t;
    }

    Truth evaluateType(std::string_view type) {
        std::string lower = lowerCopy(type);
        if (lower == "all") return Truth::True;
        if (lower == "print") return truthOf(options_.medium == Medium::Print);
        if (lower == "screen") return truthOf(options_.medium == Medium::Screen);
        // These words cannot be media types. Throwing, where an unfamiliar type is just False,
        // keeps "not and" from being negated into a match.
        if (lower == "not" || lower == "and" || lower == "or" || lower == "only" || lower == "layer")
            throw Malformed{};
        return Truth::False;
    }

    Truth evaluateCondition(ComponentCursor& cursor, bool orAllowed) {
        // Takes a single parenthesis and returns; an "and" behind it is left for the caller to
        // find as unread input.
        if (cursor.takeIdent("not")) return negate(evaluateInParens(cursor));
        Truth t = evaluateInParens(cursor);
        bool sawAnd = false;
        bool sawOr = false;
        for (;;) {
            if (cursor.takeIdent("and")) {
                sawAnd = true;
                t = both(t, evaluateInParens(cursor));
            } else if (orAllowed && cursor.takeIdent("or")) {
                sawOr = true;
                t = either(t, evaluateInParens(cursor));
            } else {
                break;
            }
            // "and" and "or" may not be mixed at one level, as neither binds tighter; "((color)
            // and (hover)) or (grid)" is fine because the inner pair is a level of its own.
            if (sawAnd && sawOr) throw Malformed{};
        }
        return t;
    }

    // Reads one parenthesised operand. What is not a parenthesis at all, or is an empty one, makes
    // the whole query malformed; contents that are just not understood give Unknown, so another
    // operand can still decide.
    Truth evaluateInParens(ComponentCursor& cursor) {
        const ComponentValue* value = cursor.next();
        if (value == nullptr) throw Malformed{};
        if (value->kind == ComponentValue::Kind::Function) return Truth::Unknown;
        if (value->kind != ComponentValue::Kind::Block || value->token.kind != TokenKind::OpenParen)
            throw Malformed{};
        ComponentCursor inside(value->children);
        const ComponentValue* first = inside.peek();
        if (first == nullptr) throw Malformed{};
        // A block or "not" at the front means another condition inside; anything else is read as a
        // feature.
        bool nestedCondition = first->kind == ComponentValue::Kind::Block ||
                               (first->isToken(TokenKind::Ident) && equalsIgnoringCase(first->token.value, "not"));
        Truth t = nestedCondition ? evaluateCondition(inside, true) : evaluateFeature(inside);
        if (!inside.atEnd()) return Truth::Unknown;  // general-enclosed
        return t;
    }

    // Tells the forms apart by what follows the first value: nothing for "(color)", a colon for
    // "(min-width: 400px)", a comparison for "(width > 400px)". When the first value is no
    // identifier, the feature's name must come later.
    Truth evaluateFeature(ComponentCursor& cursor) {
        const ComponentValue* first = cursor.next();
        if (first == nullptr) return Truth::Unknown;
        if (first->isToken(TokenKind::Ident)) {
            std::string name = lowerCopy(first->token.value);
            const ComponentValue* after = cursor.peek();
            if (after == nullptr) return evaluateBoolean(name);
            if (after->isToken(TokenKind::Colon)) {
                cursor.next();
                return evaluatePlain(name, cursor);
            }
            std::optional<Comparison> c = takeComparison(cursor);
            if (!c) return Truth::Unknown;
            return evaluateRange(name, *c, cursor);
        }
        return evaluateReversedRange(first, cursor);
    }

    // A feature without a value asks whether it is anything but zero or none: "(color)" holds with
    // 8, "(grid)" fails with 0, and "(hover)" fails in print, where the word is "none".
    Truth evaluateBoolean(const std::string& name) {
        std::optional<FeatureValue> feature = featureOf(name, options_);
        if (!feature) return Truth::Unknown;
        if (feature->kind == FeatureKind::Keyword)
            return truthOf(feature->word != "none" && feature->word != "no-preference");
        return truthOf(feature->number != 0);
    }

    // Rewrites the prefix as a comparison with the page's value on the left. On a 468pt page
    // "min-width: 400px" is 468 >= 300 and holds, while "max-width: 600px" is 468 <= 450 and does
    // not.
    Truth evaluatePlain(const std::string& name, ComponentCursor& cursor) {
        std::string_view base = name;
        std::optional<Comparison> c = Comparison::Equal;
        if (base.rfind("min-", 0) == 0) {
            base.remove_prefix(4);
            c = Comparison::GreaterOrEqual;
        } else if (base.rfind("max-", 0) == 0) {
            base.remove_prefix(4);
            c = Comparison::LessOrEqual;
        }
        std::optional<FeatureValue> feature = featureOf(base, options_);
        if (!feature) return Truth::Unknown;
        if (feature->kind == FeatureKind::Keyword) {
            // Keywords have no order, so min- and max- mean nothing for them.
            if (c != Comparison::Equal) return Truth::Unknown;
            const ComponentValue* word = cursor.next();
            if (word == nullptr || !word->isToken(TokenKind::Ident)) return Truth::Unknown;
            return truthOf(lowerCopy(word->token.value) == feature->word);
        }
        std::optional<double> value = comparedNumber(cursor, feature->kind, options_);
        if (!value) return Truth::Unknown;
        return truthOf(compare(feature->number, *c, *value));
    }

    // The prefixes are not removed here, so "(min-width > 400px)" names no feature of the table
    // and is Unknown.
    Truth evaluateRange(const std::string& name, Comparison c, ComponentCursor& cursor) {
        std::optional<FeatureValue> feature = featureOf(name, options_);
        if (!feature || feature->kind == FeatureKind::Keyword) return Truth::Unknown;
        std::optional<double> value = comparedNumber(cursor, feature->kind, options_);
        if (!value) return Truth::Unknown;
        return truthOf(compare(feature->number, c, *value));
    }

    // "600px < width" and "400px <= width <= 700px": the value first.
    Truth evaluateReversedRange(const ComponentValue* first, ComponentCursor& cursor) {
        // The feature's name comes after the value and its comparison.
        ComponentValues leading{*first};
        std::optional<Comparison> c = takeComparison(cursor);
        if (!c && cursor.takeDelim('/')) {  // a ratio: "16/9 < aspect-ratio"
            const ComponentValue* denominator = cursor.next();
            if (denominator == nullptr) return Truth::Unknown;
            // The slash was consumed by the test above, so it is put back between the two numbers:
            // comparedNumber() then reads the ratio just as it would after a name.
            leading.push_back({});
            leading.back().kind = ComponentValue::Kind::Token;
            leading.back().token.kind = TokenKind::Delim;
            leading.back().token.value = "/";
            leading.push_back(*denominator);
            c = takeComparison(cursor);
        }
        const ComponentValue* nameValue = cursor.next();
        if (!c || nameValue == nullptr || !nameValue->isToken(TokenKind::Ident)) return Truth::Unknown;
        std::string name = lowerCopy(nameValue->token.value);
        std::optional<FeatureValue> feature = featureOf(name, options_);
        if (!feature || feature->kind == FeatureKind::Keyword) return Truth::Unknown;
        ComponentCursor leadingCursor(leading);
        std::optional<double> left = comparedNumber(leadingCursor, feature->kind, options_);
        if (!left) return Truth::Unknown;
        // The page's value goes on the left, so the comparison is flipped: "600px < width" becomes
        // 468 > 450.
        Truth t = truthOf(compare(feature->number, flipped(*c), *left));
        if (cursor.atEnd()) return t;
        std::optional<Comparison> second = takeComparison(cursor);
        if (!second) return Truth::Unknown;
        std::optional<double> right = comparedNumber(cursor, feature->kind, options_);
        if (!right) return Truth::Unknown;
        // The second comparison already has the name on its left and is used as written: "400px <=
        // width <= 700px" asks for 468 >= 300 and 468 <= 525.
        return both(t, truthOf(compare(feature->number, *second, *right)));
    }

    const LoweringOptions& options_;
};

}  // namespace

bool mediaQueryListMatches(const ComponentValues& prelude, const LoweringOptions& options) {
    ComponentCursor whole(prelude);
    // Has to come before the split, which would give one empty query here, and an empty query does
    // not match.
    if (whole.atEnd()) return true;  // "@media {" is "@media all {"
    MediaQueryEvaluator evaluator(options);
    // One matching query is enough, and a malformed one does not keep those after it from being
    // tried.
    for (std::span<const ComponentValue> query : splitAtCommas(prelude))
        if (evaluator.matches(query)) return true;
    return false;
}

}  // namespace cssfilter::lower
