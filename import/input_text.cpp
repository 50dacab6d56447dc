#include "import/input_text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii_prefix.h"
#include "base/filter_error.h"
#include "platform/win32.h"

namespace cssfilter {
namespace {

enum class ByteOrder { None, LittleEndian, BigEndian };

constexpr std::uint16_t kByteOrderMark = 0xFEFF;
constexpr std::uint16_t kSwappedByteOrderMark = 0xFFFE;

std::uint16_t littleEndianUnitAt(const char* text, std::size_t index) {
    const auto low = static_cast<unsigned char>(text[2 * index]);
    const auto high = static_cast<unsigned char>(text[2 * index + 1]);
    return static_cast<std::uint16_t>(low | (high << 8));
}

ByteOrder byteOrderOf(const char* text) {
    const std::uint16_t first = littleEndianUnitAt(text, 0);
    if (first == kByteOrderMark) return ByteOrder::LittleEndian;
    if (first == kSwappedByteOrderMark) return ByteOrder::BigEndian;
    return ByteOrder::None;
}

// Memory is probed in spans that end at a multiple of this many bytes: no
// span then reaches into a page that the text does not reach into itself.
constexpr std::uintptr_t kProbeSpan = 4096;

// The end of the readable bytes from `unit` to the next span boundary after
// its second byte, or of the unit alone; null when the unit can't be read.
const char* readableFrom(const char* unit) {
    const auto start = reinterpret_cast<std::uintptr_t>(unit);
    const std::uintptr_t span = ((start + 1) / kProbeSpan + 1) * kProbeSpan - start;
    if (!IsBadReadPtr(unit, span)) return unit + span;
    return IsBadReadPtr(unit, 2) ? nullptr : unit + 2;
}

// The units before the terminating zero unit, the byte-order mark included,
// or 0 when the text runs into memory that can't be read before its zero
// unit (so lstrlenW reports such a text). Read byte by byte: the caller's
// text need not be aligned for 16-bit units.
std::size_t unitsBeforeZero(const char* text) {
    const char* readableEnd = text;  // the bytes before it are known readable
    for (std::size_t n = 0;; ++n) {
        const char* unit = text + 2 * n;
        if (unit + 2 > readableEnd) {
            readableEnd = readableFrom(unit);
            if (readableEnd == nullptr) return 0;
        }
        if (littleEndianUnitAt(text, n) == 0) return n;
    }
}

// The n units and the zero unit, in the machine's own order.
std::vector<WCHAR> unitsOf(const char* text, std::size_t n, ByteOrder order) {
    std::vector<WCHAR> units(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        std::uint16_t unit = littleEndianUnitAt(text, i);
        if (order == ByteOrder::BigEndian) unit = static_cast<std::uint16_t>((unit >> 8) | (unit << 8));
        units[i] = static_cast<WCHAR>(unit);
    }
    return units;
}

// The `count` units of `units` (the text and its zero unit) in the code
// page, one byte per unit: a character that needs two bytes in the code
// page makes the conversion fail, one that the code page lacks becomes its
// default character.
InputText toAnsiCodePage(const WCHAR* units, std::size_t count) {
    if (count >= static_cast<std::size_t>(INT_MAX)) raise(FilterError::BadInput);
    std::unique_ptr<char[]> narrow(new char[count]);
    const int n = static_cast<int>(count);
    if (WideCharToMultiByte(CP_ACP, 0, units, n, narrow.get(), n, nullptr, nullptr) == 0) {
        raise(FilterError::BadInput);
    }
    return InputText::converted(std::move(narrow));
}

InputText convertUtf16(const char* text, ByteOrder order) {
    const std::size_t n = unitsBeforeZero(text);
    if (n == 0 || n >= static_cast<std::size_t>(INT_MAX)) raise(FilterError::BadInput);
    const std::vector<WCHAR> units = unitsOf(text, n, order);
    // The n units behind the byte-order mark: the text and its zero unit.
    return toAnsiCodePage(units.data() + 1, n);
}

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// Read only as far as the text goes: a shorter text ends at its zero byte.
bool startsWithUtf8Mark(const char* text) {
    for (std::size_t i = 0; i < sizeof kUtf8ByteOrderMark - 1; ++i) {
        if (text[i] != kUtf8ByteOrderMark[i]) return false;
    }
    return true;
}

// UTF-8 is converted a piece at a time, so that a large text needs no
// UTF-16 copy of itself. ASCII is the same in UTF-8, UTF-16 and the code
// page, so runs of it are copied as they are; only the runs of other bytes
// go through UTF-16. A run ends in front of a byte that begins a sequence (an
// ASCII byte, or a lead byte when a long run is cut), so no sequence is
// split, and a run gives at most as many UTF-16 units as it has bytes.
constexpr std::size_t kUtf8PieceBytes = 16 * 1024;

constexpr bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
constexpr bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where a run of bytes of 0x80 and above that starts at `start` ends: at the
// next ASCII byte, or after at most kUtf8PieceBytes, moved back to the nearest
// byte that is no continuation byte. A sequence has at most three of them,
// so a longer run of them holds stray ones, each read alone: a cut there
// splits nothing either.
std::size_t nonAsciiRunEnd(std::string_view text, std::size_t start) {
    const std::size_t limit = std::min(text.size(), start + kUtf8PieceBytes);
    std::size_t end = start;
    while (end < limit && !isAscii(text[end])) ++end;
    if (end < limit || end == text.size() || isAscii(text[end])) return end;
    for (std::size_t back = 0; back < 4; ++back) {
        if (!isContinuationByte(text[end - back])) return end - back;
    }
    return end;
}

// The text behind the mark into UTF-16 and from there into the code page,
// one byte per unit as a UTF-16 text is. The mark alone is an empty text.
InputText convertUtf8(const char* text) {
    const std::string_view body(text + sizeof kUtf8ByteOrderMark - 1);
    std::unique_ptr<char[]> narrowText(new char[body.size() + 1]);
    char* const narrow = narrowText.get();
    std::unique_ptr<WCHAR[]> units;
    std::size_t written = 0;
    for (std::size_t start = 0; start < body.size();) {
        std::size_t end = start + asciiPrefixLength(body.substr(start));
        std::copy(body.data() + start, body.data() + end, narrow + written);
        written += end - start;
        start = end;
        if (start == body.size()) break;

        end = nonAsciiRunEnd(body, start);
        if (!units) units = std::make_unique_for_overwrite<WCHAR[]>(kUtf8PieceBytes);
        const int bytes = static_cast<int>(end - start);
        const int count = MultiByteToWideChar(CP_UTF8, 0, body.data() + start, bytes, units.get(), bytes);
        if (count <= 0) raise(FilterError::BadInput);
        const int converted = WideCharToMultiByte(CP_ACP, 0, units.get(), count, narrow + written, count, nullptr,
                                                  nullptr);
        if (converted == 0) raise(FilterError::BadInput);
        written += static_cast<std::size_t>(converted);
        start = end;
    }
    narrow[written] = 0;
    return InputText::converted(std::move(narrowText));
}

}  // namespace

InputText acquireInputText(const char* text) {
    // The first two bytes are read only once they are known to be readable, so
    // that a text pointer into inaccessible memory is bad input, not a fault.
    if (text == nullptr || IsBadReadPtr(text, 1) || text[0] == 0) raise(FilterError::BadInput);
    if (IsBadReadPtr(text, 2)) raise(FilterError::BadInput);
    const ByteOrder order = byteOrderOf(text);
    if (order != ByteOrder::None) return convertUtf16(text, order);
    if (IsBadStringPtrA(text, std::numeric_limits<UINT_PTR>::max())) raise(FilterError::BadInput);
    if (startsWithUtf8Mark(text)) return convertUtf8(text);
    return InputText::inPlace(text);
}

}  // namespace cssfilter
