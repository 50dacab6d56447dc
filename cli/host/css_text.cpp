#include "cli/host/css_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/filter_error.h"
#include "cli/host/input_encoding.h"
#include "import/input_text.h"

namespace cssfilter::cli {
namespace {

// Where the text's terminator starts in the input: the first zero byte of a
// narrow text, the first zero unit after a UTF-16 mark; the input's size
// when there is none.
std::size_t terminatorAt(ConstBytes input, bool utf16) {
    if (!utf16) {
        std::size_t at = 0;
        while (at < input.size() && input[at] != 0) ++at;
        return at;
    }
    std::size_t at = 2;
    while (at + 1 < input.size() && (input[at] != 0 || input[at + 1] != 0)) at += 2;
    return at + 1 < input.size() ? at : input.size();
}

// The bytes behind the terminator, when they hold more than zeros.
std::size_t unreadBytesOf(ConstBytes input, bool utf16) {
    const std::size_t end = terminatorAt(input, utf16);
    const std::size_t after = std::min(input.size(), end + (utf16 ? 2 : 1));
    for (std::size_t at = after; at < input.size(); ++at) {
        if (input[at] != 0) return input.size() - after;
    }
    return 0;
}

}  // namespace

std::variant<CssText, UnreadableText> cssTextOf(ConstBytes input) {
    const bool utf16 = isUtf16(formOf(input));
    // The importer reads up to a zero byte or a zero unit: three zeros end
    // the text in either case, also behind a UTF-16 text of odd length.
    std::vector<std::uint8_t> terminated(input.begin(), input.end());
    terminated.insert(terminated.end(), 3, 0);
    try {
        const InputText text = acquireInputText(reinterpret_cast<const char*>(terminated.data()));
        return CssText{std::string(text.text()), utf16, unreadBytesOf(input, utf16)};
    } catch (const FilterError&) {
        if (input.empty()) return UnreadableText::Empty;
        return utf16 ? UnreadableText::Utf16NotConvertible : UnreadableText::StartsWithZero;
    }
}

std::string unreadableTextMeaning(UnreadableText why) {
    switch (why) {
        case UnreadableText::Empty: return "the text is empty";
        case UnreadableText::StartsWithZero: return "the text begins with a zero byte";
        case UnreadableText::Utf16NotConvertible:
            return "the UTF-16 text cannot be converted to the ANSI code page, one byte per character";
    }
    return "the text cannot be read";
}

}  // namespace cssfilter::cli
