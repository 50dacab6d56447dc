// The text of why a piece is dropped, joined from its parts only where the
// lowering lists what it drops: a lowering that lists nothing builds no
// text of it at all.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace cssfilter::lower {

// A part written in lower case, as names are in the reasons.
struct LowerCased {
    std::string_view text;
};

inline void appendReasonPart(std::string& out, std::string_view part) { out += part; }
inline void appendReasonPart(std::string& out, LowerCased part) {
    for (char c : part.text) out += toLowerAscii(c);
}
inline void appendReasonPart(std::string& out, std::size_t count) {
    char digits[20];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
}

// Appends the parts to `out`, one after another.
template <typename... Parts>
void appendReason(std::string& out, const Parts&... parts) {
    (appendReasonPart(out, parts), ...);
}

}  // namespace cssfilter::lower
