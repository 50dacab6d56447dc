// Pointer checks that really probe the process's memory, without touching
// unreadable memory and without signal handlers.
//
// Access rights are per page, so one byte of each page of a range tells
// about the whole page. Each probed byte is copied by the kernel, which
// reports EFAULT instead of raising a signal:
//   - reading: process_vm_readv on the own process copies the byte out;
//   - writing: the byte is read and the same value written back with
//     process_vm_writev, which honours page protections (unlike
//     /proc/self/mem, which writes even to read-only pages).
// Where a sandbox refuses process_vm_readv/writev (ENOSYS, EPERM), the byte
// goes through a pipe instead: write() from the address tests reading,
// read() into the address tests writing. Both report EFAULT the same way.
//
// Writing back the value just read leaves memory unchanged unless another
// thread writes the same byte between the two steps; the filter checks only
// memory that it is about to use from the one calling thread.
//
// As on Windows, a check of zero bytes succeeds for any pointer, and a null
// pointer is bad for anything longer.
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/linux/test_hook_points.h"
#include "platform/win32.h"

namespace {

enum class Outcome { accessible, faulted, unavailable };

// Cleared for good when the kernel refuses process_vm_readv/writev.
std::atomic<bool> processVmRefused{false};

bool processVmUsable() {
    return !processVmRefused.load() && !cssfilter::platform_hooks::probeFallbackForced();
}

std::uintptr_t pageSize() {
    static const std::uintptr_t size = [] {
        long value = ::sysconf(_SC_PAGESIZE);
        return value > 0 ? static_cast<std::uintptr_t>(value) : std::uintptr_t{4096};
    }();
    return size;
}

Outcome outcomeOf(ssize_t result) {
    if (result == 1) return Outcome::accessible;
    if (result < 0 && (errno == ENOSYS || errno == EPERM)) {
        processVmRefused.store(true);
        return Outcome::unavailable;
    }
    // EFAULT, or a copy that stopped short: the byte isn't there.
    return result < 0 && errno != EFAULT ? Outcome::unavailable : Outcome::faulted;
}

Outcome copyWithProcessVm(void* to, const void* from, bool toRemote) {
    iovec local{toRemote ? const_cast<void*>(from) : to, 1};
    iovec remote{toRemote ? to : const_cast<void*>(from), 1};
    ssize_t result = toRemote ? ::process_vm_writev(::getpid(), &local, 1, &remote, 1, 0)
                              : ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
    return outcomeOf(result);
}

// A pipe opened for the probes of one check, when process_vm_* is refused.
class ProbePipe {
public:
    ProbePipe() = default;
    ProbePipe(const ProbePipe&) = delete;
    ProbePipe& operator=(const ProbePipe&) = delete;
    ~ProbePipe() {
        if (ends_[0] >= 0) ::close(ends_[0]);
        if (ends_[1] >= 0) ::close(ends_[1]);
    }

    // Moves one byte from `from` through the pipe to `to`; either may be the
    // probed address. Faulted when the kernel can't reach the probed byte.
    Outcome copy(void* to, const void* from) {
        if (ends_[0] < 0 && ::pipe2(ends_, O_CLOEXEC) != 0) return Outcome::unavailable;
        ssize_t written = retrying([&] { return ::write(ends_[1], from, 1); });
        if (written != 1) return errno == EFAULT ? Outcome::faulted : Outcome::unavailable;
        ssize_t read = retrying([&] { return ::read(ends_[0], to, 1); });
        if (read == 1) return Outcome::accessible;
        Outcome result = errno == EFAULT ? Outcome::faulted : Outcome::unavailable;
        // Leave the pipe empty for the next probe.
        unsigned char drain;
        retrying([&] { return ::read(ends_[0], &drain, 1); });
        return result;
    }

private:
    template <typename Call>
    static ssize_t retrying(Call call) {
        ssize_t result;
        do {
            result = call();
        } while (result < 0 && errno == EINTR);
        return result;
    }

    int ends_[2] = {-1, -1};
};

// Copies one byte between the caller's buffer and the probed address.
// A probe that can't be made at all counts as bad memory.
bool copyByte(void* to, const void* from, bool toProbed, ProbePipe& pipe) {
    if (processVmUsable()) {
        Outcome outcome = copyWithProcessVm(to, from, toProbed);
        if (outcome != Outcome::unavailable) return outcome == Outcome::accessible;
    }
    return pipe.copy(to, from) == Outcome::accessible;
}

bool byteReadable(std::uintptr_t address, ProbePipe& pipe) {
    unsigned char value;
    return copyByte(&value, reinterpret_cast<const void*>(address), false, pipe);
}

bool byteWritable(std::uintptr_t address, ProbePipe& pipe) {
    void* probed = reinterpret_cast<void*>(address);
    unsigned char value;
    return copyByte(&value, probed, false, pipe) && copyByte(probed, &value, true, pipe);
}

// The most pages probed by one call.
constexpr std::size_t kMostProbedPages = 256;

// The first address probed in the `n`-th page from the one holding
// `address`: `address` itself in that page, the start of the others.
std::uintptr_t probedAddress(std::uintptr_t address, std::size_t n) {
    return n == 0 ? address : (address / pageSize() + n) * pageSize();
}

// How many of the `pages` pages from the one holding `address` can be read,
// counted from the first up to the first that can't: a probe each.
std::size_t readablePagesOneByOne(std::uintptr_t address, std::size_t pages, ProbePipe& pipe) {
    for (std::size_t n = 0; n < pages; ++n) {
        if (!byteReadable(probedAddress(address, n), pipe)) return n;
    }
    return pages;
}

// The same as readablePagesOneByOne.
// OPTIMIZATION: one process_vm_readv call probes all the pages, a byte
// each: the kernel copies whole iovec elements or none, so the count of
// bytes copied is the count of readable pages. For the check of a 20 MB
// text (whose import takes 20 to 30 ms), a call per page took 7 to 11 ms,
// one per batch 4.5 ms.
std::size_t readablePages(std::uintptr_t address, std::size_t pages, ProbePipe& pipe) {
    if (processVmUsable() && pages > 1) {
        iovec elements[kMostProbedPages];
        unsigned char sink[kMostProbedPages];
        for (std::size_t n = 0; n < pages; ++n) elements[n] = iovec{reinterpret_cast<void*>(probedAddress(address, n)), 1};
        iovec local{sink, pages};
        const ssize_t copied = ::process_vm_readv(::getpid(), &local, 1, elements, pages, 0);
        if (copied >= 0) return static_cast<std::size_t>(copied);
        if (errno == EFAULT) return 0;
        if (errno == ENOSYS || errno == EPERM) processVmRefused.store(true);
        // Anything else: probe page by page, as a single probe would.
    }
    return readablePagesOneByOne(address, pages, pipe);
}

// True when every page of [p, p + bytes) passes the probe.
template <typename ByteProbe>
bool everyPage(const void* p, UINT_PTR bytes, ByteProbe probe) {
    if (bytes == 0) return true;
    if (p == nullptr) return false;
    auto start = reinterpret_cast<std::uintptr_t>(p);
    if (bytes - 1 > UINTPTR_MAX - start) return false;  // wraps around the address space
    std::uintptr_t page = pageSize();
    std::uintptr_t lastPage = (start + (bytes - 1)) / page;
    ProbePipe pipe;
    for (std::uintptr_t n = start / page; n <= lastPage; ++n) {
        if (!probe(n == start / page ? start : n * page, pipe)) return false;
    }
    return true;
}

}  // namespace

extern "C" {

BOOL IsBadReadPtr(const void* p, UINT_PTR bytes) {
    return everyPage(p, bytes, byteReadable) ? FALSE : TRUE;
}

BOOL IsBadWritePtr(LPVOID p, UINT_PTR bytes) {
    return everyPage(p, bytes, byteWritable) ? FALSE : TRUE;
}

// Bad when the text can't be read up to its terminating zero or up to
// `maxChars` characters, whichever comes first. Each page is probed before
// it is scanned, so the scan never reaches an unreadable page. Pages are
// probed in batches that double up to kMostProbedPages, so that a long
// text costs few system calls and a short one no more probes than before.
BOOL IsBadStringPtrA(LPCSTR p, UINT_PTR maxChars) {
    if (maxChars == 0) return FALSE;
    if (p == nullptr) return TRUE;
    const std::uintptr_t page = pageSize();
    auto at = reinterpret_cast<std::uintptr_t>(p);
    UINT_PTR left = maxChars;
    std::size_t batch = 1;
    ProbePipe pipe;
    while (left > 0) {
        // The pages from `at` that the rest of the range reaches into.
        const std::uintptr_t firstPage = at / page;
        const std::uintptr_t lastByte = left - 1 > UINTPTR_MAX - at ? UINTPTR_MAX : at + (left - 1);
        const std::uintptr_t inRange = lastByte / page - firstPage + 1;
        const std::size_t wanted = inRange < batch ? static_cast<std::size_t>(inRange) : batch;
        const std::size_t readable = readablePages(at, wanted, pipe);
        for (std::size_t n = 0; n < readable && left > 0; ++n) {
            const std::uintptr_t inPage = page - at % page;
            const std::uintptr_t chunk = left < inPage ? left : inPage;
            if (std::memchr(reinterpret_cast<const void*>(at), 0, chunk) != nullptr) return FALSE;
            left -= chunk;
            if (left > 0 && chunk > UINTPTR_MAX - at) return TRUE;  // runs off the address space
            at += chunk;
        }
        if (readable < wanted) return TRUE;
        batch = batch < kMostProbedPages ? 2 * batch : kMostProbedPages;
    }
    return FALSE;
}

}  // extern "C"
