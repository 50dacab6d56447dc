// CSS colour values: the syntax test the reader applies before it stores a
// colour, and the conversion the importer applies to a stored one.
//
// The two are deliberately not mirror images. isColor checks the shape of
// "rgb(" forms case-sensitively and leaves their numbers alone, while
// parseColor lower-cases first and insists on digit-only components; every
// value the importer converts has passed isColor on its lower-cased form.
#include "values/colors.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/ascii.h"
#include "base/invariant.h"
#include "values/named_colors.h"
#include "values/number_text.h"

namespace cssfilter {
namespace {

// Longer texts are no colour name (the longest has 20 characters).
constexpr std::size_t kNameBuffer = 20;

constexpr bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr std::uint32_t colorRef(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return static_cast<std::uint32_t>(red | (green << 8) | (blue << 16));
}

bool isNamedColor(std::string_view text) {
    if (text.size() > kNameBuffer) return false;
    std::array<char, kNameBuffer> lower{};
    for (std::size_t i = 0; i < text.size(); ++i) lower[i] = toLowerAscii(text[i]);
    return !lookupNamedColor(std::string_view(lower.data(), text.size())).empty();
}

// After "rgb" or "rgba" only the shape is checked: an optional "(" and then
// digits, commas, spaces, ")", "." and "%" in any order and number.
bool isRgbShape(std::string_view text) {
    std::size_t p = 3;
    if (p == text.size()) return false;
    if (text[p] == 'a') ++p;
    if (p != text.size() && text[p] != '(') return false;
    for (std::size_t i = p + 1; i < text.size(); ++i) {
        char c = text[i];
        bool allowed = isDigit(c) || c == ',' || c == ' ' || c == ')' || c == '.' || c == '%';
        if (!allowed) return false;
    }
    return true;
}

bool isHashShape(std::string_view text) {
    if (text.size() != 4 && text.size() != 7) return false;
    return std::all_of(text.begin() + 1, text.end(), isHexDigit);
}

// "#rrggbb": the six characters read the way strtol reads base 16, so the
// reading stops at the first character that is no hex digit.
std::uint32_t parseSixDigitHash(std::string_view text) {
    std::array<char, 7> digits{};
    std::copy(text.begin() + 1, text.end(), digits.begin());
    long number = std::strtol(digits.data(), nullptr, 16);
    auto bits = static_cast<unsigned long>(number);
    auto channel = [bits](int shift) { return static_cast<std::int32_t>((bits >> shift) & 0xFFu); };
    return colorRef(channel(16), channel(8), channel(0));
}

std::optional<ParsedColor> parseHash(std::string_view text) {
    if (text.size() == 7) return ParsedColor{parseSixDigitHash(text), {}};
    if (text.size() == 4) {
        // #abc stands for #aabbcc.
        const std::string doubled{'#', text[1], text[1], text[2], text[2], text[3], text[3]};
        return ParsedColor{parseSixDigitHash(doubled), {}};
    }
    return std::nullopt;
}

// "rgb(r,g,b)" or "rgba(r,g,b,a)", lower-cased; the alpha component is
// handed back as written for the importer to turn into an opacity.
std::optional<ParsedColor> parseRgbFunction(std::string_view lower) {
    std::size_t expected = 0;
    if (lower.size() >= 5 && lower.substr(0, 5) == "rgba(") {
        expected = 4;
    } else if (lower.size() >= 4 && lower.substr(0, 4) == "rgb(") {
        expected = 3;
    } else {
        return std::nullopt;
    }
    std::size_t open = lower.find('(');
    std::size_t close = lower.rfind(')');
    std::size_t end = close == std::string_view::npos ? lower.size() : close;
    std::vector<std::string_view> pieces = splitOnAny(lower.substr(open + 1, end - open - 1), ", ");
    if (pieces.size() != expected) return std::nullopt;

    std::array<std::int32_t, 3> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const std::optional<std::int32_t> channel = parseColorComponent(pieces[i]);
        if (!channel) return std::nullopt;
        channels[i] = *channel;
    }
    ParsedColor color{colorRef(channels[0], channels[1], channels[2]), {}};
    if (expected == 4) color.alphaText.assign(pieces[3]);
    return color;
}

}  // namespace

bool isColor(std::string_view text) {
    text = trimRightView(text);
    if (text.size() < 3) return false;
    if (text.substr(0, 3) == "rgb") return isRgbShape(text);
    if (text[0] == '#') return isHashShape(text);
    return isNamedColor(text);
}

std::optional<ParsedColor> parseColor(std::string_view text) {
    text = trimRightView(text);
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') return parseHash(text);

    const std::string lower = lowerCopy(text);
    if (const std::string_view named = lookupNamedColor(lower); !named.empty()) {
        requireInvariant(named.size() == 7 && named[0] == '#', "every colour name stands for a #rrggbb text");
        return parseHash(named);
    }
    return parseRgbFunction(lower);
}

// A component is digits, optionally followed by "%". Numbers too large for
// 32 bits saturate before they are clamped to the channel's range.
std::optional<std::int32_t> parseColorComponent(std::string_view text) {
    const bool percentage = !text.empty() && text.back() == '%';
    const std::string_view number = percentage ? text.substr(0, text.size() - 1) : text;
    if (!isDigits(number)) return std::nullopt;
    const std::int32_t value = readLeadingInt(number);
    // 2.55 as a double lies just below 2.55, so 50% gives 127.
    if (percentage) return roundHalfAway(std::min(value, 100) * 2.55);
    return std::min(value, 255);
}

}  // namespace cssfilter
