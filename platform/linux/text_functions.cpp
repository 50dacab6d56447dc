// Length and comparison of zero-terminated texts.
//
// lstrcmpA compares bytes as unsigned values. Windows compares by the user's
// locale, which sorts differently and may even report texts with ignorable
// characters (a soft hyphen, say) as equal; the filter only asks whether two
// texts are the same, and byte equality is what it means by that.
//
// Windows' lstrlen also returns 0 for a pointer that can't be read; here only
// null is recognised: every other pointer is read.
#include <climits>
#include <cstring>

#include "platform/win32.h"

namespace {

int clampedLength(std::size_t length) {
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

}  // namespace

extern "C" {

int lstrlenA(LPCSTR text) {
    return text == nullptr ? 0 : clampedLength(std::strlen(text));
}

int lstrlenW(LPCWSTR text) {
    if (text == nullptr) return 0;
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return clampedLength(length);
}

// Negative, zero or positive (-1, 0, 1); null sorts before every text,
// the empty text included.
int lstrcmpA(LPCSTR a, LPCSTR b) {
    if (a == nullptr || b == nullptr) return (a == nullptr ? 0 : 1) - (b == nullptr ? 0 : 1);
    int order = std::strcmp(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // extern "C"
