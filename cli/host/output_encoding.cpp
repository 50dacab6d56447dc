/*
 * Turns the filter's ANSI text into the bytes that are written out. Text that has to change goes
 * through UTF-16 units first, made by MultiByteToWideChar, and from there to UTF-8 or to
 * little-endian UTF-16. changesBytes decides beforehand whether that detour is needed, so text
 * that stays the same is handed back as it came. A text that cannot be converted raises
 * CommandFailure with kExitBadData.
 */
#include "cli/host/output_encoding.h"

#include <algorithm>
#include <climits>

#include "cli/host/command_failure.h"
#include "platform/win32.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::cli {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string_view viewOf(const Bytes& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The text's units in the ANSI code page, one call for the whole text, so
// that a code page of several bytes per character is never cut apart.
std::u16string unitsOfAnsi(std::string_view ansi) {
    // MultiByteToWideChar fails on a length of zero, which would be reported below as unreadable
    // text.
    if (ansi.empty()) return {};
    if (ansi.size() > static_cast<std::size_t>(INT_MAX)) {
        throw CommandFailure(kExitBadData, "the CSS text is too long to convert from the ANSI code page");
    }
    const int bytes = static_cast<int>(ansi.size());
    // Room for one unit per byte; characters of several bytes fill less, and the resize below cuts
    // off the rest.
    std::u16string units(ansi.size(), u'\0');
    const int written = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, reinterpret_cast<LPWSTR>(units.data()),
                                            static_cast<int>(units.size()));
    if (written <= 0) throw CommandFailure(kExitBadData, "the CSS text cannot be read in the ANSI code page");
    units.resize(static_cast<std::size_t>(written));
    return units;
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::string utf8OfUnits(const std::u16string& units) {
    std::string out;
    out.reserve(units.size() + units.size() / 4);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (isHighSurrogate(c) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The ++i consumes the low half,
            // so the loop does not meet it again.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            // Half a pair has no UTF-8 form, so the replacement character stands in for it.
            c = 0xFFFD;
        }
        hostblock::appendUtf8(out, c);
    }
    return out;
}

Bytes utf16LittleEndianOf(const std::u16string& units) {
    // The byte-order mark comes first, even when the text is empty.
    Bytes out = {0xFF, 0xFE};
    out.reserve(2 + 2 * units.size());
    for (const char16_t unit : units) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}

}  // namespace

std::string utf8OfAnsi(std::string_view ansi) {
    if (isAscii(ansi)) return std::string(ansi);
    return utf8OfUnits(unitsOfAnsi(ansi));
}

bool changesBytes(const Bytes& ansi, CssEncoding encoding) {
    switch (encoding) {
        case CssEncoding::Ansi: return false;
        case CssEncoding::Utf16: return true;
        case CssEncoding::Auto:
        case CssEncoding::Utf8: break;
    }
    // ASCII bytes are the same in UTF-8, so only a byte of 0x80 or more calls for a conversion.
    return !isAscii(viewOf(ansi));
}

Bytes encodedOutput(Bytes ansi, CssEncoding encoding) {
    if (!changesBytes(ansi, encoding)) return ansi;
    if (encoding == CssEncoding::Utf16) return utf16LittleEndianOf(unitsOfAnsi(viewOf(ansi)));
    const std::string utf8 = utf8OfUnits(unitsOfAnsi(viewOf(ansi)));
    return Bytes(utf8.begin(), utf8.end());
}

}  // namespace cssfilter::cli
