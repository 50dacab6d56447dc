/*
 * Formats values as the short pieces of Markdown that the reference's tables and sentences are
 * built from. The helpers build on each other: orNothing hands its items to joined, and
 * fieldValueText chooses between quoted text, colour, hexadecimal and plain decimal, passing the
 * work on to narrow, colorRefText and hex. Nothing here keeps state between calls.
 */
#include "tools/css_support/reference_text.h"

#include <cstdio>
#include <type_traits>
#include <variant>

#include "tools/hostblock/record_units.h"

namespace cssfilter::css_support {

std::string code(std::string_view text) {
    if (text.empty()) return "(empty)";
    std::string out = "`";
    for (const char c : text) {
        if (c == '|') {
            out += "\\|";
        } else {
            out += c;
        }
    }
    return out + "`";
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (const std::string& item : items) {
        // The test is on the text so far and not on the position, so empty items at the front add
        // no separator.
        if (!out.empty()) out += separator;
        out += item;
    }
    return out;
}

std::string orNothing(const std::vector<std::string>& items, std::string_view separator) {
    return items.empty() ? "nothing" : joined(items, separator);
}

std::string hex(std::uint32_t value, int digits) {
    char text[16];
    // The digit count is a minimum: hex(5, 4) gives 0x0005, while a larger value keeps all its
    // digits.
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string narrow(std::u16string_view text) {
    std::string out;
    // Works unit by unit, so a character stored as a surrogate pair becomes two question marks.
    for (const char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

std::string colorRefText(std::uint32_t colorRef) { return hostblock::colorText(colorRef); }

std::string fieldValueText(const FieldLayout& field, const StyleRecordFields& fields) {
    // The field holds a variant of member pointers; visiting it gives the member's real type, and
    // the branches below are chosen at compile time.
    return std::visit(
        [&field, &fields](auto member) -> std::string {
            const auto& value = fields.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                return "\"" + value + "\"";
            } else if constexpr (std::is_same_v<Value, std::u16string>) {
                return "\"" + narrow(value) + "\"";
            } else {
                // For numbers the field's name decides the form, so a renamed or new field may
                // change how it is shown.
                const std::string_view name = field.name;
                if (name.ends_with("Color")) return colorRefText(static_cast<std::uint32_t>(value));
                if (name.ends_with("Flags")) return hex(static_cast<std::uint32_t>(value), 4);
                if (name.ends_with("Mask")) return hex(static_cast<std::uint32_t>(value), 8);
                // The substr drops the 0x that hex puts in front: 0x2022 becomes U+2022.
                if (name == "bulletChar") return "U+" + hex(static_cast<std::uint32_t>(value), 4).substr(2);
                // With the top bit set, the low 15 bits are shown as an exact spacing: 0x8168
                // reads as "0x8168 (exactly 360)".
                if (name == "lineSpacing" && (value & 0x8000) != 0) {
                    return hex(static_cast<std::uint32_t>(value), 4) + " (exactly " + std::to_string(value & 0x7FFF) +
                           ")";
                }
                return std::to_string(value);
            }
        },
        field.member);
}

}  // namespace cssfilter::css_support
