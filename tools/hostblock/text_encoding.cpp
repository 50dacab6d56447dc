#include "tools/hostblock/text_encoding.h"

#include <cstdio>

#include "platform/win32.h"

namespace cssfilter::hostblock {
namespace {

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

// Through the platform's own conversion, so that the code page has one
// table: Windows-1252 on the filter's Linux build.
std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    for (const char ch : ansi) {
        if (ch == 0) break;
        WCHAR unit = 0;
        MultiByteToWideChar(CP_ACP, 0, &ch, 1, &unit, 1);
        appendUtf8(out, unit);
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
