// File output on a POSIX file descriptor carried in the HANDLE, as
// (HANDLE)(intptr_t)fd.
//
// WriteFile writes synchronously from the descriptor's current position;
// overlapped output is not supported and is refused.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/linux/test_hook_points.h"
#include "platform/win32.h"

namespace {

// The descriptor in a handle, or -1 when the handle can't carry one.
int descriptorOf(HANDLE file) {
    auto value = reinterpret_cast<std::intptr_t>(file);
    if (value < 0 || value > INT_MAX) return -1;
    return static_cast<int>(value);
}

}  // namespace

extern "C" {

// Writes all `count` bytes, resuming after partial writes and interrupted
// calls; `written` receives what was written even when a later part fails.
BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
    if (written != nullptr) *written = 0;
    if (overlapped != nullptr || cssfilter::platform_hooks::fileOutputCallFails()) return FALSE;
    int fd = descriptorOf(file);
    if (fd < 0) return FALSE;
    if (count != 0 && bytes == nullptr) return FALSE;
    const char* next = static_cast<const char*>(bytes);
    DWORD done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, next + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FALSE;
        done += static_cast<DWORD>(n);
        if (written != nullptr) *written = done;
    }
    return TRUE;
}

// Cuts the file at the descriptor's current position. Fails for descriptors
// without a position or that can't be truncated (pipes, sockets, read-only).
BOOL SetEndOfFile(HANDLE file) {
    if (cssfilter::platform_hooks::fileOutputCallFails()) return FALSE;
    int fd = descriptorOf(file);
    if (fd < 0) return FALSE;
    off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0) return FALSE;
    int result;
    do {
        result = ::ftruncate(fd, position);
    } while (result < 0 && errno == EINTR);
    return result == 0 ? TRUE : FALSE;
}

}  // extern "C"
