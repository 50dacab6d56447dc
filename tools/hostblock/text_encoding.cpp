/*
 * Converts record text to UTF-8 and escapes it for display; quoted works on bytes, so it expects
 * text that is already converted.
 */
#include "tools/hostblock/text_encoding.h"

#include <cstdio>

#include "platform/win32.h"

namespace cssfilter::hostblock {

std::string utf16ToUtf8(ConstBytes bytes, std::size_t offset, std::size_t units, bool* terminated) {
    return records::utf16ToUtf8(records::readUtf16(bytes, offset, units, terminated));
}

// Through the platform's own conversion, so that the code page has one
// table: Windows-1252 on the filter's Linux build.
std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    for (const char ch : ansi) {
        // A fixed-width field may hold leftover bytes after its terminator.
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
                // Bytes from 0x80 up pass unchanged, which keeps multi-byte UTF-8 sequences whole.
                // The comparison needs the unsigned copy: where char is signed, 0xC3 would be
                // negative and count as a control character.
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
