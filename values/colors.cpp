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
#include "values/named_colors.h"
#include "values/number_text.h"

namespace cssfilter {
namespace {

constexpr std::int32_t kNoColor = -1;

// Longer texts are no colour name (the longest has 20 characters).
constexpr std::size_t kNameBuffer = 20;

constexpr bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr std::int32_t colorRef(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return red | (green << 8) | (blue << 16);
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
std::int32_t parseSixDigitHash(std::string_view text) {
    std::array<char, 7> digits{};
    std::copy(text.begin() + 1, text.end(), digits.begin());
    long number = std::strtol(digits.data(), nullptr, 16);
    auto bits = static_cast<unsigned long>(number);
    auto channel = [bits](int shift) { return static_cast<std::int32_t>((bits >> shift) & 0xFFu); };
    return colorRef(channel(16), channel(8), channel(0));
}

std::int32_t parseHash(std::string_view text, std::string& alphaText) {
    if (text.size() == 7) return parseSixDigitHash(text);
    if (text.size() == 4) {
        // #abc stands for #aabbcc.
        std::string doubled{'#', text[1], text[1], text[2], text[2], text[3], text[3]};
        return parseColor(doubled, alphaText);
    }
    return kNoColor;
}

// "rgb(r,g,b)" or "rgba(r,g,b,a)", lower-cased; the alpha component is
// handed back as written for the importer to turn into an opacity.
std::int32_t parseRgbFunction(std::string_view lower, std::string& alphaText) {
    std::size_t expected = 0;
    if (lower.size() >= 5 && lower.substr(0, 5) == "rgba(") {
        expected = 4;
    } else if (lower.size() >= 4 && lower.substr(0, 4) == "rgb(") {
        expected = 3;
    } else {
        return kNoColor;
    }
    std::size_t open = lower.find('(');
    std::size_t close = lower.rfind(')');
    std::size_t end = close == std::string_view::npos ? lower.size() : close;
    std::vector<std::string_view> pieces = splitOnAny(lower.substr(open + 1, end - open - 1), ", ");
    if (pieces.size() != expected) return kNoColor;

    std::array<std::int32_t, 3> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (!parseColorComponent(pieces[i], channels[i])) return kNoColor;
    }
    if (expected == 4) alphaText.assign(pieces[3]);
    return colorRef(channels[0], channels[1], channels[2]);
}

}  // namespace

bool isColor(std::string_view text) {
    text = trimRightView(text);
    if (text.size() < 3) return false;
    if (text.substr(0, 3) == "rgb") return isRgbShape(text);
    if (text[0] == '#') return isHashShape(text);
    return isNamedColor(text);
}

std::int32_t parseColor(std::string_view text, std::string& alphaText) {
    alphaText.clear();
    if (text.empty()) return kNoColor;
    text = trimRightView(text);
    if (!text.empty() && text[0] == '#') return parseHash(text, alphaText);

    std::string lower = lowerCopy(text);
    std::string_view named = lookupNamedColor(lower);
    if (!named.empty()) return parseColor(named, alphaText);
    return parseRgbFunction(lower, alphaText);
}

// A component is digits, optionally followed by "%". Numbers too large for
// 32 bits saturate before they are clamped to the channel's range.
bool parseColorComponent(std::string_view text, std::int32_t& out) {
    out = 0;
    bool percentage = !text.empty() && text.back() == '%';
    std::string_view number = percentage ? text.substr(0, text.size() - 1) : text;
    if (!isDigits(number)) return false;
    std::int32_t value = readLeadingInt(number);
    if (percentage) {
        // 2.55 as a double lies just below 2.55, so 50% gives 127.
        out = roundHalfAway(std::min(value, 100) * 2.55);
    } else {
        out = std::min(value, 255);
    }
    return true;
}

}  // namespace cssfilter
