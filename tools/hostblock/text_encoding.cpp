#include "tools/hostblock/text_encoding.h"

#include <array>
#include <cstdio>

namespace cssfilter::hostblock {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five undefined ones keep their value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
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

std::string utf16ToUtf8(ConstBytes bytes, std::size_t offset, std::size_t units, bool* terminated) {
    std::string out;
    if (terminated != nullptr) *terminated = false;
    for (std::size_t i = 0; i < units; ++i) {
        auto unit = tryReadLE<std::uint16_t>(bytes, offset + 2 * i);
        if (!unit) break;
        char32_t c = *unit;
        if (c == 0) {
            if (terminated != nullptr) *terminated = true;
            break;
        }
        if (isHighSurrogate(c) && i + 1 < units) {
            auto next = tryReadLE<std::uint16_t>(bytes, offset + 2 * (i + 1));
            if (next && isLowSurrogate(*next)) {
                c = 0x10000 + ((c - 0xD800) << 10) + (*next - 0xDC00u);
                ++i;
            }
        }
        if (isHighSurrogate(c) || isLowSurrogate(c)) c = 0xFFFD;
        appendUtf8(out, c);
    }
    return out;
}

std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    for (char ch : ansi) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == 0) break;
        if (byte >= 0x80 && byte < 0xA0) {
            appendUtf8(out, kHighControls[byte - 0x80u]);
        } else {
            appendUtf8(out, byte);
        }
    }
    return out;
}

std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    for (char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                    out += hex;
                } else {
                    out.push_back(ch);
                }
        }
    }
    out += "\"";
    return out;
}

}  // namespace cssfilter::hostblock
