/*
 * Copies text into HTML-ready output, passing whole UTF-8 sequences through after a check and
 * replacing what the check refuses.
 */
#include "cli/preview/html_escape.h"

#include <cstdint>

namespace cssfilter::cli {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at `at`, 0 if there is none.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    // The smallest code point that needs this length. A smaller one is an overlong form and is
    // refused, such as E0 80 AF, which would decode to 0x2F.
    std::uint32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, which keeps the loop inside the text.
    if (text.size() - at < length) return 0;
    // Keeps the payload bits of the lead byte: mask 0x1F for length 2, 0x0F for 3, 0x07 for 4. E2
    // 80 9C gives 2, then 0x80, then 0x201C.
    std::uint32_t codePoint = lead & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < lowest || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            if (length == 0) {
                out += kReplacement;
                // Only one byte is skipped, so a valid character right behind a bad byte is still
                // read; a cut-off E2 80 at the end gives two replacements.
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (byte) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\t':
            case '\n':
            case '\r': out += static_cast<char>(byte); break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out += kReplacement;
                } else {
                    out += static_cast<char>(byte);
                }
        }
        ++i;
    }
    return out;
}

}  // namespace

std::string escapeHtmlText(std::string_view text) { return escape(text); }

}  // namespace cssfilter::cli
