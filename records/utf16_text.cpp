/*
 * Reads zero-terminated UTF-16LE names out of record bytes and turns UTF-16 into UTF-8, joining
 * surrogate pairs before each code point is encoded.
 */
#include "records/utf16_text.h"

namespace cssfilter::records {
namespace {

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// Surrogates are not filtered here; utf16ToUtf8 replaces them before calling.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string utf16ToUtf8(std::u16string_view units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (isHighSurrogate(c) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        }
        // A joined pair is at least 0x10000 and passes untouched. After a lone high surrogate, the
        // next unit is still read on its own.
        if (isHighSurrogate(c) || isLowSurrogate(c)) c = 0xFFFD;
        appendUtf8(out, c);
    }
    return out;
}

std::u16string readUtf16(ConstBytes bytes, std::size_t offset, std::size_t units, bool* terminated) {
    std::u16string out;
    // Cleared first, so that running out of units or of bytes both leave it false.
    if (terminated != nullptr) *terminated = false;
    for (std::size_t i = 0; i < units; ++i) {
        const auto unit = tryReadLE<std::uint16_t>(bytes, offset + 2 * i);
        if (!unit) break;
        // The zero unit itself is not part of the result.
        if (*unit == 0) {
            if (terminated != nullptr) *terminated = true;
            break;
        }
        out.push_back(static_cast<char16_t>(*unit));
    }
    return out;
}

}  // namespace cssfilter::records
