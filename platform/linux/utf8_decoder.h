// UTF-8 to UTF-16, for MultiByteToWideChar's code page CP_UTF8.
//
// Each ill-formed sequence becomes one U+FFFD: a byte that cannot start a
// sequence, and the longest start of a well-formed sequence that a wrong
// byte (or the end of the text) cuts short. The byte that cuts a sequence
// short is read again as the start of the next one. Overlong forms,
// surrogates and code points above U+10FFFF are ill-formed.
#pragma once

#include <cstddef>
#include <string_view>

namespace cssfilter::utf8 {

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

struct Decoded {
    std::size_t units = 0;    // UTF-16 units the text gives
    bool hadInvalid = false;  // some sequence was replaced by U+FFFD
};

// Writes the units to `out` when it is not null; it must have room for as
// many units as `bytes` has bytes, which is the most a text can give.
Decoded decode(std::string_view bytes, char16_t* out);

}  // namespace cssfilter::utf8
