#include "lower/values/color_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/ascii.h"
#include "lower/values/math_functions.h"
#include "lower/values/number_format.h"

namespace cssfilter::lower {
namespace {

struct ColorName {
    std::string_view name;
    std::string_view hex;
};

// The filter's own table of colour names, in ASCII order.
constexpr ColorName kFilterColorNames[] = {
#include "css_color_names.inc"
};

using Kind = ColorOutcome::Kind;

ColorOutcome computed(RgbaColor color) { return {Kind::Color, color}; }
ColorOutcome invalid() { return {Kind::Invalid, {}}; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// #rgb, #rgba, #rrggbb, #rrggbbaa; `digits` is the text after "#".
ColorOutcome readHexColor(std::string_view digits) {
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

// The longest colour name, lightgoldenrodyellow.
constexpr std::size_t kLongestColorName = 20;

ColorOutcome readColorName(std::string_view name) {
    if (name.size() > kLongestColorName) return {Kind::NotAColor, {}};
    const std::string lower = lowerCopy(name);
    if (lower == "transparent") return computed({0, 0, 0, 0});
    if (lower == "currentcolor") return {Kind::CurrentColor, {}};
    if (lower == "rebeccapurple") return computed({102, 51, 153, 1});
    const auto* end = std::end(kFilterColorNames);
    const auto* named = std::lower_bound(std::begin(kFilterColorNames), end, lower,
                                         [](const ColorName& entry, const std::string& key) { return entry.name < key; });
    if (named == end || named->name != lower) return {Kind::NotAColor, {}};
    ColorOutcome outcome = readHexColor(named->hex.substr(1));
    outcome.kind = Kind::FilterReads;
    return outcome;
}

// The arguments of rgb() or hsl(), white space left out: the channels and
// the alpha, in the comma form ("1, 2, 3, 0.5") or the space form
// ("1 2 3 / 50%").
struct ColorArguments {
    std::vector<const ComponentValue*> channels;
    const ComponentValue* alpha = nullptr;
    bool commas = false;
    ComponentValues computed;  // what math functions among the arguments computed to
};

// A number or percentage token standing for what calc() and the other math
// functions compute (hsl(210, 50%, calc(40% + 10%))). Angles and lengths
// have no place in a colour's arguments, so the page does not matter here.
std::optional<ComponentValue> computedArgument(const ComponentValue& function) {
    static const LoweringOptions kNoPage;
    std::string reason;
    const auto quantity = evaluateMath(function, UnitContext{kNoPage, 12}, reason);
    if (!quantity) return std::nullopt;
    ComponentValue token;
    token.source = function.source;
    token.token.number = quantity->value;
    if (quantity->kind == QuantityKind::Number) {
        token.token.kind = TokenKind::Number;
    } else if (quantity->kind == QuantityKind::Percent) {
        token.token.kind = TokenKind::Percentage;
    } else {
        return std::nullopt;
    }
    return token;
}

std::optional<ColorArguments> splitColorArguments(const ComponentValues& children) {
    ColorArguments arguments;
    arguments.computed.reserve(children.size());  // `items` points into it
    std::vector<const ComponentValue*> items;
    for (const ComponentValue& child : children) {
        if (child.isToken(TokenKind::Whitespace)) continue;
        if (!isMathFunction(child)) {
            items.push_back(&child);
            continue;
        }
        auto computed = computedArgument(child);
        if (!computed) return std::nullopt;
        arguments.computed.push_back(std::move(*computed));
        items.push_back(&arguments.computed.back());
    }
    arguments.commas = std::any_of(items.begin(), items.end(),
                                   [](const ComponentValue* item) { return item->isToken(TokenKind::Comma); });
    if (arguments.commas) {
        // v , v , v [, a]: the odd places must be commas.
        if (items.size() != 5 && items.size() != 7) return std::nullopt;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if ((i % 2 == 1) != items[i]->isToken(TokenKind::Comma)) return std::nullopt;
            if (i % 2 == 0) arguments.channels.push_back(items[i]);
        }
    } else {
        // v v v [/ a]
        if (items.size() != 3 && items.size() != 5) return std::nullopt;
        if (items.size() == 5 && !(items[3]->isToken(TokenKind::Delim) && items[3]->token.value == "/")) {
            return std::nullopt;
        }
        arguments.channels = {items[0], items[1], items[2]};
        if (items.size() == 5) arguments.alpha = items[4];
        return arguments;  // moved: the pointers into `computed` stay good
    }
    if (arguments.channels.size() == 4) {
        arguments.alpha = arguments.channels.back();
        arguments.channels.pop_back();
    }
    return arguments;
}

bool isNone(const ComponentValue& value) {
    return value.isToken(TokenKind::Ident) && equalsIgnoringCase(value.token.value, "none");
}

// Alpha: a number or a percentage, clamped to 0..1; none is 0.
std::optional<double> readAlpha(const ComponentValue* value, bool commas) {
    if (value == nullptr) return 1.0;
    double alpha = 0;
    if (value->isToken(TokenKind::Number)) {
        alpha = value->token.number;
    } else if (value->isToken(TokenKind::Percentage)) {
        alpha = value->token.number / 100;
    } else if (!commas && isNone(*value)) {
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
        const ComponentValue& channel = *arguments.channels[i];
        const TokenKind kind = channel.kind == ComponentValue::Kind::Token ? channel.token.kind : TokenKind::Function;
        if (arguments.commas) {
            if (commaKind && *commaKind != kind) return invalid();
            commaKind = kind;
        }
        if (channel.isToken(TokenKind::Number)) {
            channels[i] = channel.token.number;
        } else if (channel.isToken(TokenKind::Percentage)) {
            channels[i] = channel.token.number * 255 / 100;
        } else if (!arguments.commas && isNone(channel)) {
            channels[i] = 0;
        } else {
            return invalid();
        }
    }
    const auto alpha = readAlpha(arguments.alpha, arguments.commas);
    if (!alpha) return invalid();
    return computed({channels[0], channels[1], channels[2], *alpha});
}

// A hue in degrees: a number, or an angle in deg, grad, rad or turn.
std::optional<double> readHue(const ComponentValue& value, bool commas) {
    if (value.isToken(TokenKind::Number)) return value.token.number;
    if (!commas && isNone(value)) return 0.0;
    if (!value.isToken(TokenKind::Dimension)) return std::nullopt;
    const std::string unit = lowerCopy(value.token.value);
    const double number = value.token.number;
    if (unit == "deg") return number;
    if (unit == "grad") return number * 0.9;
    if (unit == "rad") return number * 180 / 3.14159265358979323846;
    if (unit == "turn") return number * 360;
    return std::nullopt;
}

// Saturation and lightness: percentages; the space form takes numbers too.
std::optional<double> readHslPercentage(const ComponentValue& value, bool commas) {
    if (value.isToken(TokenKind::Percentage)) return value.token.number;
    if (!commas && value.isToken(TokenKind::Number)) return value.token.number;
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
    const auto hue = readHue(*arguments.channels[0], arguments.commas);
    const auto saturation = readHslPercentage(*arguments.channels[1], arguments.commas);
    const auto lightness = readHslPercentage(*arguments.channels[2], arguments.commas);
    const auto alpha = readAlpha(arguments.alpha, arguments.commas);
    if (!hue || !saturation || !lightness || !alpha) return invalid();
    return computed(rgbOfHsl(*hue, *saturation, *lightness, *alpha));
}

ColorOutcome readColorFunction(const ComponentValue& function) {
    const std::string name = lowerCopy(function.token.value);
    const bool rgb = name == "rgb" || name == "rgba";
    const bool hsl = name == "hsl" || name == "hsla";
    if (!rgb && !hsl) return {Kind::NotAColor, {}};
    const auto arguments = splitColorArguments(function.children);
    if (!arguments) return invalid();
    return rgb ? readRgb(*arguments) : readHsl(*arguments);
}

int channelByte(double channel) {
    if (!(channel > 0)) return 0;  // NaN too
    return static_cast<int>(std::floor(std::min(channel, 255.0) + 0.5));
}

void appendHexByte(std::string& text, int byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    text += kDigits[byte / 16];
    text += kDigits[byte % 16];
}

}  // namespace

bool isColorNameTheFilterReads(std::string_view lowerName) {
    return std::binary_search(std::begin(kFilterColorNames), std::end(kFilterColorNames),
                              ColorName{lowerName, {}},
                              [](const ColorName& a, const ColorName& b) { return a.name < b.name; });
}

ColorOutcome readColor(const ComponentValue& value) {
    if (value.isToken(TokenKind::Hash)) return readHexColor(value.token.value);
    if (value.isToken(TokenKind::Ident)) return readColorName(value.token.value);
    if (value.kind == ComponentValue::Kind::Function) return readColorFunction(value);
    return {Kind::NotAColor, {}};
}

std::string writeColor(const RgbaColor& color) {
    const int red = channelByte(color.red);
    const int green = channelByte(color.green);
    const int blue = channelByte(color.blue);
    const std::string alpha = formatNumber(std::clamp(color.alpha, 0.0, 1.0)).value_or("0");
    if (alpha == "1") {
        std::string text = "#";
        appendHexByte(text, red);
        appendHexByte(text, green);
        appendHexByte(text, blue);
        return text;
    }
    return "rgba(" + std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue) + "," +
           alpha + ")";
}

}  // namespace cssfilter::lower
