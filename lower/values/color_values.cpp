#include "lower/values/color_values.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/ascii.h"
#include "lower/values/math_functions.h"
#include "lower/values/name_index.h"
#include "lower/values/number_format.h"

namespace cssfilter::lower {
namespace {

struct ColorName {
    std::string_view name;
    std::string_view hex;
};

// The filter's own table of colour names.
constexpr ColorName kFilterColorNames[] = {
#include "css_color_names.inc"
};

using Kind = ColorOutcome::Kind;

constexpr ColorOutcome computed(RgbaColor color) { return {Kind::Color, color}; }
constexpr ColorOutcome invalid() { return {Kind::Invalid, {}}; }

constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// #rgb, #rgba, #rrggbb, #rrggbbaa; `digits` is the text after "#".
constexpr ColorOutcome readHexColor(std::string_view digits) {
    const std::size_t size = digits.size();
    if (size != 3 && size != 4 && size != 6 && size != 8) return invalid();
    const bool shortForm = size <= 4;
    std::array<double, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i < (shortForm ? size : size / 2); ++i) {
        const int high = hexDigit(digits[shortForm ? i : 2 * i]);
        const int low = hexDigit(digits[shortForm ? i : 2 * i + 1]);
        if (high < 0 || low < 0) return invalid();
        channels[i] = high * 16 + low;
    }
    return computed({channels[0], channels[1], channels[2], channels[3] / 255});
}

constexpr std::size_t kFilterColorCount = std::size(kFilterColorNames);

// The colour names read here: the filter's, then the three it does not
// read, at kComputedNamesBegin on, so that a word takes one lookup.
constexpr std::size_t kComputedNamesBegin = kFilterColorCount;
constexpr std::array<ColorOutcome, 3> kComputedNameOutcomes{{
    {Kind::Color, {0, 0, 0, 0}},        // transparent
    {Kind::CurrentColor, {}},           // currentcolor
    {Kind::Color, {102, 51, 153, 1}},  // rebeccapurple
}};
constexpr std::array<std::string_view, 3> kComputedNames{"transparent", "currentcolor", "rebeccapurple"};

constexpr std::array<std::string_view, kFilterColorCount + kComputedNames.size()> allColorNames() {
    std::array<std::string_view, kFilterColorCount + kComputedNames.size()> names{};
    for (std::size_t i = 0; i < kFilterColorCount; ++i) names[i] = kFilterColorNames[i].name;
    for (std::size_t i = 0; i < kComputedNames.size(); ++i) names[kComputedNamesBegin + i] = kComputedNames[i];
    return names;
}

constexpr NameIndex kColorNameIndex(allColorNames());
static_assert(kColorNameIndex.isWellFormed());

// The filter's colours worked out once, from the table's hex.
constexpr std::array<RgbaColor, kFilterColorCount> filterColorValues() {
    std::array<RgbaColor, kFilterColorCount> colors{};
    for (std::size_t i = 0; i < kFilterColorCount; ++i) colors[i] = readHexColor(kFilterColorNames[i].hex.substr(1)).color;
    return colors;
}
constexpr std::array<RgbaColor, kFilterColorCount> kFilterColorValues = filterColorValues();

// The longest colour name, lightgoldenrodyellow.
constexpr std::size_t kLongestColorName = 20;

ColorOutcome readColorName(std::string_view name) {
    if (name.size() > kLongestColorName) return {Kind::NotAColor, {}};
    const std::size_t place = kColorNameIndex.find(name);
    if (place == kColorNameIndex.kNotFound) return {Kind::NotAColor, {}};
    if (place >= kComputedNamesBegin) return kComputedNameOutcomes[place - kComputedNamesBegin];
    return {Kind::FilterReads, kFilterColorValues[place]};
}

// One argument of rgb() or hsl(): a token as written, or the number or
// percentage that a math function among the arguments computed to.
struct ColorArgument {
    bool isTokenValue = false;  // false for a function or block that computed nothing
    TokenKind kind = TokenKind::EndOfFile;
    double number = 0;
    std::string_view value;  // Ident: the name; Dimension: the unit; Delim: the character

    static ColorArgument of(const ComponentValue& value) {
        if (value.kind != ComponentValue::Kind::Token) return {};
        return {true, value.token.kind, value.token.number, value.token.value};
    }
    bool is(TokenKind k) const { return isTokenValue && kind == k; }
};

// The arguments of rgb() or hsl(), white space left out: the channels and
// the alpha, in the comma form ("1, 2, 3, 0.5") or the space form
// ("1 2 3 / 50%").
struct ColorArguments {
    std::array<ColorArgument, 3> channels;
    bool hasAlpha = false;
    ColorArgument alpha;
    bool commas = false;
};

// A number or percentage standing for what calc() and the other math
// functions compute (hsl(210, 50%, calc(40% + 10%))). Angles and lengths
// have no place in a colour's arguments, so the page does not matter here.
std::optional<ColorArgument> computedArgument(const ComponentValue& function, SubstitutedValues&& arguments) {
    static const LoweringOptions kNoPage;
    std::string reason;
    const auto quantity = evaluateMath(function, std::move(arguments), UnitContext{kNoPage, 12}, reason);
    if (!quantity) return std::nullopt;
    if (quantity->kind == QuantityKind::Number) return ColorArgument{true, TokenKind::Number, quantity->value, {}};
    if (quantity->kind == QuantityKind::Percent) return ColorArgument{true, TokenKind::Percentage, quantity->value, {}};
    return std::nullopt;
}

std::optional<ColorArguments> splitColorArguments(SubstitutedValues& children) {
    // The most that a colour takes: v , v , v , a
    constexpr std::size_t kMostItems = 7;
    std::array<ColorArgument, kMostItems> items;
    std::size_t count = 0;
    while (const ComponentValue* next = children.next()) {
        const ComponentValue& child = *next;
        if (child.isToken(TokenKind::Whitespace)) continue;
        if (count == kMostItems) return std::nullopt;
        if (!isMathFunction(child)) {
            items[count++] = ColorArgument::of(child);
            continue;
        }
        auto computed = computedArgument(child, children.inside(child));
        if (!computed) return std::nullopt;
        items[count++] = *computed;
    }
    ColorArguments arguments;
    arguments.commas = std::any_of(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count),
                                   [](const ColorArgument& item) { return item.is(TokenKind::Comma); });
    if (arguments.commas) {
        // v , v , v [, a]: the odd places must be commas.
        if (count != 5 && count != 7) return std::nullopt;
        for (std::size_t i = 0; i < count; ++i) {
            if ((i % 2 == 1) != items[i].is(TokenKind::Comma)) return std::nullopt;
        }
        arguments.channels = {items[0], items[2], items[4]};
        arguments.hasAlpha = count == 7;
        if (arguments.hasAlpha) arguments.alpha = items[6];
        return arguments;
    }
    // v v v [/ a]
    if (count != 3 && count != 5) return std::nullopt;
    if (count == 5 && !(items[3].is(TokenKind::Delim) && items[3].value == "/")) return std::nullopt;
    arguments.channels = {items[0], items[1], items[2]};
    arguments.hasAlpha = count == 5;
    if (arguments.hasAlpha) arguments.alpha = items[4];
    return arguments;
}

bool isNone(const ColorArgument& value) {
    return value.is(TokenKind::Ident) && equalsIgnoringCase(value.value, "none");
}

// Alpha: a number or a percentage, clamped to 0..1; none is 0.
std::optional<double> readAlpha(const ColorArguments& arguments) {
    if (!arguments.hasAlpha) return 1.0;
    const ColorArgument& value = arguments.alpha;
    double alpha = 0;
    if (value.is(TokenKind::Number)) {
        alpha = value.number;
    } else if (value.is(TokenKind::Percentage)) {
        alpha = value.number / 100;
    } else if (!arguments.commas && isNone(value)) {
        alpha = 0;
    } else {
        return std::nullopt;
    }
    return std::clamp(alpha, 0.0, 1.0);
}

// rgb(): numbers 0..255 or percentages; the comma form takes one kind for
// all three channels.
ColorOutcome readRgb(const ColorArguments& arguments) {
    std::array<double, 3> channels{};
    std::optional<TokenKind> commaKind;
    for (std::size_t i = 0; i < 3; ++i) {
        const ColorArgument& channel = arguments.channels[i];
        const TokenKind kind = channel.isTokenValue ? channel.kind : TokenKind::Function;
        if (arguments.commas) {
            if (commaKind && *commaKind != kind) return invalid();
            commaKind = kind;
        }
        if (channel.is(TokenKind::Number)) {
            channels[i] = channel.number;
        } else if (channel.is(TokenKind::Percentage)) {
            channels[i] = channel.number * 255 / 100;
        } else if (!arguments.commas && isNone(channel)) {
            channels[i] = 0;
        } else {
            return invalid();
        }
    }
    const auto alpha = readAlpha(arguments);
    if (!alpha) return invalid();
    return computed({channels[0], channels[1], channels[2], *alpha});
}

// A hue in degrees: a number, or an angle in deg, grad, rad or turn.
std::optional<double> readHue(const ColorArgument& value, bool commas) {
    if (value.is(TokenKind::Number)) return value.number;
    if (!commas && isNone(value)) return 0.0;
    if (!value.is(TokenKind::Dimension)) return std::nullopt;
    const std::string_view unit = value.value;
    const double number = value.number;
    if (equalsIgnoringCase(unit, "deg")) return number;
    if (equalsIgnoringCase(unit, "grad")) return number * 0.9;
    if (equalsIgnoringCase(unit, "rad")) return number * 180 / 3.14159265358979323846;
    if (equalsIgnoringCase(unit, "turn")) return number * 360;
    return std::nullopt;
}

// Saturation and lightness: percentages; the space form takes numbers too.
std::optional<double> readHslPercentage(const ColorArgument& value, bool commas) {
    if (value.is(TokenKind::Percentage)) return value.number;
    if (!commas && value.is(TokenKind::Number)) return value.number;
    if (!commas && isNone(value)) return 0.0;
    return std::nullopt;
}

RgbaColor rgbOfHsl(double hue, double saturation, double lightness, double alpha) {
    hue = std::fmod(hue, 360);
    if (hue < 0) hue += 360;
    const double s = std::clamp(saturation / 100, 0.0, 1.0);
    const double l = std::clamp(lightness / 100, 0.0, 1.0);
    auto channel = [&](double offset) {
        const double k = std::fmod(offset + hue / 30, 12);
        const double a = s * std::min(l, 1 - l);
        return 255 * (l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0})));
    };
    return {channel(0), channel(8), channel(4), alpha};
}

ColorOutcome readHsl(const ColorArguments& arguments) {
    const auto hue = readHue(arguments.channels[0], arguments.commas);
    const auto saturation = readHslPercentage(arguments.channels[1], arguments.commas);
    const auto lightness = readHslPercentage(arguments.channels[2], arguments.commas);
    const auto alpha = readAlpha(arguments);
    if (!hue || !saturation || !lightness || !alpha) return invalid();
    return computed(rgbOfHsl(*hue, *saturation, *lightness, *alpha));
}

ColorOutcome readColorFunction(const ComponentValue& function, SubstitutedValues& children) {
    const std::string_view name = function.token.value;
    const bool rgb = equalsIgnoringCase(name, "rgb") || equalsIgnoringCase(name, "rgba");
    const bool hsl = equalsIgnoringCase(name, "hsl") || equalsIgnoringCase(name, "hsla");
    if (!rgb && !hsl) return {Kind::NotAColor, {}};
    const auto arguments = splitColorArguments(children);
    if (!arguments) return invalid();
    return rgb ? readRgb(*arguments) : readHsl(*arguments);
}

int channelByte(double channel) {
    if (!(channel > 0)) return 0;  // NaN too
    return static_cast<int>(std::floor(std::min(channel, 255.0) + 0.5));
}

}  // namespace

bool isColorNameTheFilterReads(std::string_view lowerName) {
    const std::size_t place = kColorNameIndex.find(lowerName);
    return place < kFilterColorCount && kFilterColorNames[place].name == lowerName;
}

ColorOutcome readColor(const ComponentValue& value) { return readColor(value, SubstitutedValues(value.children)); }

ColorOutcome readColor(const ComponentValue& value, SubstitutedValues&& arguments) {
    if (value.isToken(TokenKind::Hash)) return readHexColor(value.token.value);
    if (value.isToken(TokenKind::Ident)) return readColorName(value.token.value);
    if (value.kind == ComponentValue::Kind::Function) return readColorFunction(value, arguments);
    return {Kind::NotAColor, {}};
}

void appendColor(std::string& out, const RgbaColor& color) {
    const int red = channelByte(color.red);
    const int green = channelByte(color.green);
    const int blue = channelByte(color.blue);
    const double alpha = std::clamp(color.alpha, 0.0, 1.0);
    // Opaque is what alpha writes as "1".
    if (writtenAsOne(alpha)) {
        static constexpr char kDigits[] = "0123456789abcdef";
        const char hex[] = {'#',
                            kDigits[red / 16],   kDigits[red % 16],
                            kDigits[green / 16], kDigits[green % 16],
                            kDigits[blue / 16],  kDigits[blue % 16]};
        out.append(hex, sizeof hex);
        return;
    }
    out += "rgba(";
    for (const int channel : {red, green, blue}) {
        appendNumber(out, channel);
        out += ',';
    }
    // A NaN alpha is written as 0.
    if (!appendNumber(out, alpha)) out += '0';
    out += ')';
}

std::string writeColor(const RgbaColor& color) {
    std::string text;
    appendColor(text, color);
    return text;
}

}  // namespace cssfilter::lower
