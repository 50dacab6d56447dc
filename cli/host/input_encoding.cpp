#include "cli/host/input_encoding.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/win32.h"

namespace cssfilter::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

bool startsWith(ConstBytes text, std::string_view mark) {
    return text.size() >= mark.size() && std::memcmp(text.data(), mark.data(), mark.size()) == 0;
}

std::string_view markOf(TextForm form) {
    switch (form) {
        case TextForm::Utf8: return kUtf8Mark;
        case TextForm::Utf16LittleEndian: return kLittleEndianMark;
        case TextForm::Utf16BigEndian: return kBigEndianMark;
        case TextForm::Narrow: break;
    }
    return {};
}

// The two-byte units of a text that may be UTF-16 without a mark, counted
// for the zero byte that nearly every character of a style sheet has in
// its high half: the syntax is ASCII whatever language the names and
// comments are in.
struct UnitCounts {
    std::size_t units = 0;          // zero units at the end not counted
    std::size_t zeroUnits = 0;      // zero units before those
    std::size_t lowByteFirst = 0;   // a byte, then a zero: below U+0100 in little-endian order
    std::size_t highByteFirst = 0;  // a zero, then a byte: below U+0100 in big-endian order
};

UnitCounts countUnits(ConstBytes text) {
    UnitCounts counts;
    std::size_t end = text.size() / 2;
    while (end > 0 && text[2 * end - 2] == 0 && text[2 * end - 1] == 0) --end;
    counts.units = end;
    for (std::size_t i = 0; i < end; ++i) {
        const std::uint8_t first = text[2 * i];
        const std::uint8_t second = text[2 * i + 1];
        if (first == 0 && second == 0) ++counts.zeroUnits;
        if (first != 0 && second == 0) ++counts.lowByteFirst;
        if (first == 0 && second != 0) ++counts.highByteFirst;
    }
    return counts;
}

// Whether one order explains the zero bytes: more than half of the units
// are a character below U+0100 in that order, and the other order has at
// most a quarter as many. A narrow text holds a zero byte only by accident;
// one stray zero (or a few) makes no such pattern.
bool explains(std::size_t inThisOrder, std::size_t inTheOther, std::size_t units) {
    return 2 * inThisOrder > units && 4 * inTheOther <= inThisOrder;
}

std::optional<TextForm> utf16WithoutMark(ConstBytes text) {
    if (text.size() < 2 || text.size() % 2 != 0) return std::nullopt;
    const UnitCounts counts = countUnits(text);
    // No text holds a zero unit; UTF-32 holds one after every character.
    if (counts.zeroUnits != 0) return std::nullopt;
    if (explains(counts.lowByteFirst, counts.highByteFirst, counts.units)) return TextForm::Utf16LittleEndian;
    if (explains(counts.highByteFirst, counts.lowByteFirst, counts.units)) return TextForm::Utf16BigEndian;
    return std::nullopt;
}

// For a text that is UTF-16 by the user's word: the order its zero bytes
// favour, little-endian when they favour neither.
TextForm likelierUtf16Order(ConstBytes text) {
    const UnitCounts counts = countUnits(text);
    return counts.highByteFirst > counts.lowByteFirst ? TextForm::Utf16BigEndian : TextForm::Utf16LittleEndian;
}

// Valid UTF-8 of which some character takes more than one byte: the
// platform's own conversion reads it without an ill-formed sequence and
// gives fewer UTF-16 units than the text has bytes.
bool isUtf8WithNonAscii(ConstBytes text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return false;
    const int bytes = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(text.data()),
                                          bytes, nullptr, 0);
    return units > 0 && units < bytes;
}

InputReading withMark(TextForm form) { return InputReading{markOf(form), form}; }

bool hasZeroByte(ConstBytes text) { return std::memchr(text.data(), 0, text.size()) != nullptr; }

InputReading detected(ConstBytes text) {
    const TextForm marked = formOf(text);
    if (marked != TextForm::Narrow) return InputReading{{}, marked};
    // UTF-16 of a style sheet is full of zero bytes; a text without one is not.
    if (hasZeroByte(text)) {
        if (const auto utf16 = utf16WithoutMark(text)) return withMark(*utf16);
    }
    if (isUtf8WithNonAscii(text)) return withMark(TextForm::Utf8);
    return InputReading{{}, TextForm::Narrow};
}

}  // namespace

TextForm formOf(ConstBytes text) {
    if (startsWith(text, kLittleEndianMark)) return TextForm::Utf16LittleEndian;
    if (startsWith(text, kBigEndianMark)) return TextForm::Utf16BigEndian;
    if (startsWith(text, kUtf8Mark)) return TextForm::Utf8;
    return TextForm::Narrow;
}

bool looksLikeUtf16WithoutMark(ConstBytes text) {
    return formOf(text) == TextForm::Narrow && utf16WithoutMark(text).has_value();
}

InputReading readingOf(ConstBytes text, CssEncoding encoding) {
    switch (encoding) {
        case CssEncoding::Auto: return detected(text);
        case CssEncoding::Utf8:
            if (startsWith(text, kUtf8Mark)) return InputReading{{}, TextForm::Utf8};
            return withMark(TextForm::Utf8);
        case CssEncoding::Utf16:
            if (isUtf16(formOf(text))) return InputReading{{}, formOf(text)};
            return withMark(likelierUtf16Order(text));
        case CssEncoding::Ansi: break;
    }
    return InputReading{{}, formOf(text)};
}

}  // namespace cssfilter::cli
