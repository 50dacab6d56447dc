// Length and comparison of zero-terminated texts.
//
// lstrcmpA compares bytes as unsigned values. Windows compares by the user's
// locale, which sorts differently and may even report texts with ignorable
// characters (a soft hyphen, say) as equal; the filter only asks whether two
// texts are the same, and byte equality is what it means by that.
//
// As on Windows, lstrlenA and lstrlenW return 0 for a text that can't be
// read up to its terminating zero (a null pointer included): each page is
// probed before the first character in it is read, so a text that runs into
// an inaccessible page is reported instead of faulting.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/win32.h"

namespace {

int clampedLength(std::size_t length) {
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

std::uintptr_t pageSize() {
    static const std::uintptr_t size = [] {
        long value = ::sysconf(_SC_PAGESIZE);
        return value > 0 ? static_cast<std::uintptr_t>(value) : std::uintptr_t{4096};
    }();
    return size;
}

// Units before the first zero unit, or -1 when a unit before it can't be
// read. The page of every unit's last byte is probed once.
template <typename Unit>
long long probedLength(const Unit* text) {
    const std::uintptr_t page = pageSize();
    std::uintptr_t readableEnd = 0;  // addresses below are known readable
    for (std::size_t length = 0;; ++length) {
        const Unit* unit = text + length;
        const auto last = reinterpret_cast<std::uintptr_t>(unit) + sizeof(Unit) - 1;
        if (last >= readableEnd) {
            if (IsBadReadPtr(unit, sizeof(Unit))) return -1;
            readableEnd = (last / page + 1) * page;
        }
        if (*unit == 0) return static_cast<long long>(length);
    }
}

template <typename Unit>
int safeLength(const Unit* text) {
    if (text == nullptr) return 0;
    const long long length = probedLength(text);
    return length < 0 ? 0 : clampedLength(static_cast<std::size_t>(length));
}

}  // namespace

extern "C" {

int lstrlenA(LPCSTR text) { return safeLength(text); }

int lstrlenW(LPCWSTR text) { return safeLength(text); }

// Negative, zero or positive (-1, 0, 1); null sorts before every text,
// the empty text included.
int lstrcmpA(LPCSTR a, LPCSTR b) {
    if (a == nullptr || b == nullptr) return (a == nullptr ? 0 : 1) - (b == nullptr ? 0 : 1);
    int order = std::strcmp(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // extern "C"
