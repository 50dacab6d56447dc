// Keywords of CSS compare without regard to ASCII letter case.
#pragma once

#include <string_view>

#include "base/ascii.h"

namespace cssfilter::lower {

inline bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (toLowerAscii(text[i]) != lowerWord[i]) return false;
    return true;
}

}  // namespace cssfilter::lower
