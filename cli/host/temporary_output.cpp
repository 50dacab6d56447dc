/*
 * Looks after one temporary file, from its creation until it is renamed over the target or
 * removed. If SIGINT, SIGTERM or SIGHUP arrives in between, the handler unlinks the file before
 * the process ends. Creating, renaming and removing each block these signals while the file and
 * the exists flag change together, so that the handler does not act on one without the other.
 */
#include "cli/host/temporary_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/invariant.h"

namespace cssfilter::cli::temporary_output {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written only with the ending signals blocked; read by the handler.
char temporaryPath[8192];
volatile sig_atomic_t exists = 0;
bool handlersInstalled = false;

// Puts the default action back and raises the signal again, so that the parent sees a process
// ended by it. The signal is blocked while its handler runs, hence the unblocking.
extern "C" void removeAndEnd(int signal) {
    if (exists != 0) ::unlink(temporaryPath);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

void installHandlers() {
    if (handlersInstalled) return;
    handlersInstalled = true;
    for (const int signal : kEndingSignals) {
        struct sigaction previous {};
        // A signal that is already ignored, as SIGHUP is under nohup, stays ignored.
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = removeAndEnd;
        sigemptyset(&handler.sa_mask);
        for (const int other : kEndingSignals) sigaddset(&handler.sa_mask, other);
        ::sigaction(signal, &handler, nullptr);
    }
}

// The ending signals blocked for as long as this object lives.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked() {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int signal : kEndingSignals) sigaddset(&blocked, signal);
        ::sigprocmask(SIG_BLOCK, &blocked, &previous_);
    }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;
    ~EndingSignalsBlocked() {
        // Keeps the errno of a failed mkostemp or rename for the caller.
        const int error = errno;
        ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
        errno = error;
    }

private:
    sigset_t previous_;
};

}  // namespace

int create(const std::string& pattern) {
    requireInvariant(exists == 0, "one temporary output at a time");
    // The terminating zero needs a place too, so 8191 bytes is the longest pattern.
    if (pattern.size() >= sizeof temporaryPath) {
        errno = ENAMETOOLONG;
        return -1;
    }
    installHandlers();
    const EndingSignalsBlocked blocked;
    std::memcpy(temporaryPath, pattern.c_str(), pattern.size() + 1);
    // mkostemp writes the final name over the XXXXXX in this buffer, which the handler and path()
    // then use.
    const int fd = ::mkostemp(temporaryPath, O_CLOEXEC);
    if (fd >= 0) exists = 1;
    return fd;
}

const char* path() { return temporaryPath; }

int renameOver(const char* target) {
    const EndingSignalsBlocked blocked;
    // After a failed rename the flag stays set, so remove() or the handler still deletes the file.
    if (::rename(temporaryPath, target) != 0) return -1;
    exists = 0;
    return 0;
}

void remove() {
    const EndingSignalsBlocked blocked;
    if (exists == 0) return;
    ::unlink(temporaryPath);
    exists = 0;
}

}  // namespace cssfilter::cli::temporary_output
