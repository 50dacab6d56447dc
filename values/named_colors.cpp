// The colour name table. The 147 CSS names are constant data; the 26 system
// colour names get their values from GetSysColor once, at load, so later
// changes of the system's colour scheme are not seen. Both parts are sorted
// arrays searched by halves: a lookup compares a few names and allocates
// nothing.
#include "values/named_colors.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/win32.h"

namespace cssfilter {
namespace {

constexpr NamedColor kCssColors[] = {
#include "values/css_color_names.inc"
};

// Sorted by name. The names are spelled as CSS 2 has them (greytext, not
// graytext); none of them is also a CSS colour name.
constexpr SystemColor kSystemColors[] = {
    {"activeborder", COLOR_ACTIVEBORDER},
    {"activecaption", COLOR_ACTIVECAPTION},
    {"appworkspace", COLOR_APPWORKSPACE},
    {"background", COLOR_BACKGROUND},
    {"buttonface", COLOR_BTNFACE},
    {"buttonhighlight", COLOR_BTNHIGHLIGHT},
    {"buttontext", COLOR_BTNTEXT},
    {"captiontext", COLOR_CAPTIONTEXT},
    {"greytext", COLOR_GRAYTEXT},
    {"highlight", COLOR_HIGHLIGHT},
    {"highlighttext", COLOR_HIGHLIGHTTEXT},
    {"inactiveborder", COLOR_INACTIVEBORDER},
    {"inactivecaption", COLOR_INACTIVECAPTION},
    {"infobackground", COLOR_INFOBK},
    {"infotext", COLOR_INFOTEXT},
    {"menu", COLOR_MENU},
    {"menutext", COLOR_MENUTEXT},
    {"scrollbar", COLOR_SCROLLBAR},
    {"threeddarkshadow", COLOR_3DDKSHADOW},
    {"threedface", COLOR_BTNFACE},
    {"threedhighlight", COLOR_BTNHIGHLIGHT},
    {"threedlightshadow", COLOR_3DLIGHT},
    {"threedshadow", COLOR_BTNSHADOW},
    {"window", COLOR_WINDOW},
    {"windowframe", COLOR_WINDOWFRAME},
    {"windowtext", COLOR_WINDOWTEXT},
};

constexpr std::size_t kCssColorCount = std::size(kCssColors);
constexpr std::size_t kSystemColorCount = std::size(kSystemColors);
static_assert(kCssColorCount == 147);
static_assert(kSystemColorCount == 26);

template <typename Entry, std::size_t N>
constexpr bool sortedByName(const Entry (&entries)[N]) {
    for (std::size_t i = 1; i < N; ++i) {
        if (!(entries[i - 1].name < entries[i].name)) return false;
    }
    return true;
}
static_assert(sortedByName(kCssColors), "the CSS colour names must stay in ASCII order");
static_assert(sortedByName(kSystemColors), "the system colour names must stay in ASCII order");

// The longest name, lightgoldenrodyellow; longer texts are rejected at once.
constexpr std::size_t kLongestName = 20;

// "#rrggbb" and its terminating zero, as wsprintfA writes it.
using ColorText = std::array<char, 8>;

// Values of the system colour names, in the order of kSystemColors. The
// table exists, CSS names included, only between load and unload.
std::array<ColorText, kSystemColorCount> systemColorTexts{};
bool tableBuilt = false;

template <typename Entry, std::size_t N>
const Entry* findByName(const Entry (&entries)[N], std::string_view name) {
    const Entry* end = entries + N;
    const Entry* found = std::lower_bound(entries, end, name,
                                          [](const Entry& entry, std::string_view key) { return entry.name < key; });
    return found != end && found->name == name ? found : nullptr;
}

// A COLORREF (0x00BBGGRR) as "#rrggbb".
ColorText formatColorText(COLORREF color) {
    ColorText text{};
    auto red = static_cast<unsigned>(color & 0xFFu);
    auto green = static_cast<unsigned>((color >> 8) & 0xFFu);
    auto blue = static_cast<unsigned>((color >> 16) & 0xFFu);
    wsprintfA(text.data(), "#%02hx%02hx%02hx", red, green, blue);
    return text;
}

}  // namespace

void buildNamedColors() {
    for (std::size_t i = 0; i < kSystemColorCount; ++i) {
        systemColorTexts[i] = formatColorText(GetSysColor(kSystemColors[i].index));
    }
    tableBuilt = true;
}

void destroyNamedColors() {
    tableBuilt = false;
    systemColorTexts = {};
}

std::string_view lookupNamedColor(std::string_view lowerCaseName) {
    if (!tableBuilt || lowerCaseName.empty() || lowerCaseName.size() > kLongestName) return {};
    if (const NamedColor* css = findByName(kCssColors, lowerCaseName)) return css->value;
    if (const SystemColor* system = findByName(kSystemColors, lowerCaseName)) {
        auto position = static_cast<std::size_t>(system - kSystemColors);
        return std::string_view(systemColorTexts[position].data(), 7);
    }
    return {};
}

std::span<const NamedColor> cssColorNames() { return kCssColors; }

std::span<const SystemColor> systemColorNames() { return kSystemColors; }

}  // namespace cssfilter
