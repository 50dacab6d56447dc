// File output on a POSIX file descriptor carried in the HANDLE, as
// (HANDLE)(intptr_t)fd.
//
// WriteFile writes synchronously from the descriptor's current position;
// overlapped output is not supported and is refused. A descriptor opened
// for appending (O_APPEND) writes at the file's end whatever its position
// says, so for it the current position is the end: SetEndOfFile cuts
// nothing there, and what the file holds stays in front of the new text.
//
// A failed call leaves the reason, an errno value, for GetLastError on the
// calling thread, as the Windows calls leave theirs.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>

#include "platform/linux/test_hook_points.h"
#include "platform/win32.h"

namespace {

thread_local DWORD lastError = 0;

BOOL failWith(int error) {
    lastError = static_cast<DWORD>(error);
    return FALSE;
}

// The descriptor in a handle, or -1 when the handle can't carry one.
int descriptorOf(HANDLE file) {
    auto value = reinterpret_cast<std::intptr_t>(file);
    if (value < 0 || value > INT_MAX) return -1;
    return static_cast<int>(value);
}

// A write past the process's file-size limit (RLIMIT_FSIZE) fails with
// EFBIG and raises SIGXFSZ at the writing thread, whose default action ends
// the whole host. While this object lives the signal is blocked on this
// thread only (other threads and the process's disposition are untouched),
// and one that a write raised is taken off again before the old mask comes
// back. A host that blocks the signal itself keeps it, and its handling.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        held_ = pthread_sigmask(SIG_BLOCK, &signal_, &previous_) == 0 && sigismember(&previous_, SIGXFSZ) == 0;
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;
    ~FileSizeSignalHeld() {
        if (!held_) return;
        if (raised_) {
            const timespec now{0, 0};
            while (sigtimedwait(&signal_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    // After a write that failed with EFBIG: the signal it raised is pending.
    void noteRaised() { raised_ = true; }

private:
    sigset_t signal_;
    sigset_t previous_;
    bool held_ = false;
    bool raised_ = false;
};

bool isAppending(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_APPEND) != 0;
}

}  // namespace

extern "C" {

DWORD GetLastError(void) { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

// Writes all `count` bytes, resuming after partial writes and interrupted
// calls; `written` receives what was written even when a later part fails.
BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
    if (written != nullptr) *written = 0;
    if (overlapped != nullptr) return failWith(EINVAL);
    if (cssfilter::platform_hooks::fileOutputCallFails()) return failWith(EIO);
    const int fd = descriptorOf(file);
    if (fd < 0) return failWith(EBADF);
    if (count != 0 && bytes == nullptr) return failWith(EFAULT);
    const char* next = static_cast<const char*>(bytes);
    FileSizeSignalHeld fileSizeSignal;
    DWORD done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, next + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EFBIG) fileSizeSignal.noteRaised();
        if (n < 0) return failWith(errno);
        if (n == 0) return failWith(EIO);
        done += static_cast<DWORD>(n);
        if (written != nullptr) *written = done;
    }
    return TRUE;
}

// Cuts the file at the descriptor's current position. Fails for descriptors
// without a position or that can't be truncated (pipes, sockets, read-only).
// An appending descriptor's position is the file's end: nothing is cut.
BOOL SetEndOfFile(HANDLE file) {
    if (cssfilter::platform_hooks::fileOutputCallFails()) return failWith(EIO);
    const int fd = descriptorOf(file);
    if (fd < 0) return failWith(EBADF);
    if (isAppending(fd)) {
        const off_t end = ::lseek(fd, 0, SEEK_END);
        return end < 0 ? failWith(errno) : TRUE;
    }
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0) return failWith(errno);
    int result;
    do {
        result = ::ftruncate(fd, position);
    } while (result < 0 && errno == EINTR);
    return result == 0 ? TRUE : failWith(errno);
}

}  // extern "C"
