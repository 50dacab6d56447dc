// Conversion between the ANSI code page (Windows-1252) and UTF-16, and from
// UTF-8 to UTF-16.
//
// The argument conventions are those of Windows: a length of -1 means a
// zero-terminated text whose terminator is converted and counted; an output
// capacity of 0 asks for the size needed; 0 is returned for bad arguments,
// for a code page other than the ANSI one and for output that doesn't fit
// (what was written then is of no use).
//
// Each UTF-16 unit becomes one byte. A unit that Windows-1252 lacks becomes
// the default character, '?' unless the caller gives one; so does each unit
// of a surrogate pair, and a lone surrogate. Windows would replace some
// missing characters by look-alikes ("best fit": a letter with a macron by
// the plain letter, for instance); that is not done here: every character
// outside the code page becomes the default character.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/linux/code_page_1252_table.h"
#include "platform/linux/test_hook_points.h"
#include "platform/linux/utf8_decoder.h"
#include "platform/win32.h"

namespace {

namespace table = cssfilter::codepage1252;

constexpr UINT windows1252 = 1252;
constexpr DWORD mbPrecomposed = 0x1;       // MB_PRECOMPOSED: no effect on this code page
constexpr DWORD mbErrInvalidChars = MB_ERR_INVALID_CHARS;  // every Windows-1252 byte is valid
constexpr DWORD wcNoBestFitChars = 0x400;  // WC_NO_BEST_FIT_CHARS: never any best fit here
constexpr char defaultCharacter = '?';

bool isAnsiCodePage(UINT codePage) {
    return codePage == CP_ACP || codePage == windows1252;
}

char16_t tableUnit(unsigned char byte) {
    if (byte >= table::firstMappedByte && byte < table::firstMappedByte + table::highControlRange.size()) {
        return table::highControlRange[byte - table::firstMappedByte];
    }
    return byte;
}

// A test build may convert some bytes as a code page with other mappings
// would.
char16_t toUnit(unsigned char byte) {
    const char16_t substitute = cssfilter::platform_hooks::ansiSubstitute(byte);
    return substitute != 0 ? substitute : tableUnit(byte);
}

// The byte of a unit, or nothing when the code page lacks it.
std::optional<unsigned char> toByte(char16_t unit) {
    if (unit < table::firstMappedByte || (unit > 0x9F && unit <= 0xFF)) return static_cast<unsigned char>(unit);
    if (unit <= 0x9F) {
        // Of 0x80-0x9F only the unassigned bytes stand for themselves.
        if (tableUnit(static_cast<unsigned char>(unit)) == unit) return static_cast<unsigned char>(unit);
        return std::nullopt;
    }
    auto end = table::wideMappings.end();
    auto found = std::lower_bound(table::wideMappings.begin(), end, unit,
                                         [](const table::WideMapping& m, char16_t u) { return m.unit < u; });
    if (found != end && found->unit == unit) return found->byte;
    return std::nullopt;
}

// The number of units or bytes to convert, or nothing when the length is bad
// or the text too long to count in an int.
template <typename Unit>
std::optional<int> sourceLength(const Unit* text, int length) {
    if (text == nullptr || length == 0 || length < -1) return std::nullopt;
    if (length > 0) return length;
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    if (n >= static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(n + 1);  // the terminator is converted too
}

bool outputUsable(const void* out, int capacity) {
    return capacity == 0 || (capacity > 0 && out != nullptr);
}

// UTF-8 in: with MB_ERR_INVALID_CHARS an ill-formed sequence fails the
// conversion, without it each becomes U+FFFD.
// A text never gives more units than it has bytes, so with room for that
// many the units are written in one pass; with less room they are counted
// first.
int utf8ToWide(DWORD flags, LPCSTR text, int count, LPWSTR out, int outUnits) {
    const std::string_view bytes(text, static_cast<std::size_t>(count));
    const bool roomForAll = outUnits >= count;
    const cssfilter::utf8::Decoded decoded = cssfilter::utf8::decode(bytes, roomForAll ? out : nullptr);
    if (decoded.hadInvalid && (flags & mbErrInvalidChars) != 0) return 0;
    const int units = static_cast<int>(decoded.units);  // at most count
    if (outUnits == 0) return units;
    if (outUnits < units) return 0;
    if (!roomForAll) cssfilter::utf8::decode(bytes, out);
    return units;
}

}  // namespace

extern "C" {

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out, int outUnits) {
    const bool utf8 = codePage == CP_UTF8;
    if (!utf8 && !isAnsiCodePage(codePage)) return 0;
    // MB_PRECOMPOSED is refused with UTF-8, as Windows does.
    if ((flags & ~(utf8 ? mbErrInvalidChars : mbPrecomposed | mbErrInvalidChars)) != 0) return 0;
    std::optional<int> count = sourceLength(text, bytes);
    if (!count || !outputUsable(out, outUnits)) return 0;
    if (utf8) return utf8ToWide(flags, text, *count, out, outUnits);
    if (outUnits == 0) return *count;
    int fitting = std::min(*count, outUnits);
    for (int i = 0; i < fitting; ++i) out[i] = toUnit(static_cast<unsigned char>(text[i]));
    return fitting == *count ? *count : 0;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int units, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefault) {
    if (usedDefault != nullptr) *usedDefault = FALSE;
    if (!isAnsiCodePage(codePage) || (flags & ~wcNoBestFitChars) != 0) return 0;
    std::optional<int> count = sourceLength(text, units);
    if (!count || !outputUsable(out, outBytes)) return 0;
    char replacement = defaultChar != nullptr ? defaultChar[0] : defaultCharacter;
    int fitting = outBytes == 0 ? 0 : std::min(*count, outBytes);
    bool defaulted = false;
    for (int i = 0; i < fitting; ++i) {
        if (text[i] < 0x80) {  // ASCII, most of any text
            out[i] = static_cast<char>(text[i]);
            continue;
        }
        std::optional<unsigned char> byte = toByte(text[i]);
        defaulted = defaulted || !byte;
        out[i] = byte ? static_cast<char>(*byte) : replacement;
    }
    // What does not fit is still looked at for usedDefault.
    for (int i = fitting; i < *count && !defaulted; ++i) defaulted = !toByte(text[i]);
    if (usedDefault != nullptr) *usedDefault = defaulted ? TRUE : FALSE;
    if (outBytes == 0) return *count;
    return fitting == *count ? *count : 0;
}

}  // extern "C"
