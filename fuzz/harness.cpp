/*
 * Runs one import or export through the library's entry points and hands back plain copies of what
 * it produced. Each call starts with a marker in the output handle; if the marker is gone
 * afterwards, the returned block is copied and then freed. Injected memory failures are limited to
 * the call itself by a scoped guard, so the harness's own allocations and copies aren't hit.
 */
#include "fuzz/harness.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "platform/test_hooks.h"

namespace cssfilter::fuzzing {
namespace {

HANDLE memoryOutput() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

// An anonymous file for file output, closed when the object goes.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("cssfilter-export", MFD_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("memfd_create failed");
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() { ::close(fd_); }

    HANDLE handle() const { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd_)); }

    // Reads at explicit offsets, so the file position that the export left behind doesn't matter.
    // It stops at the end or at an error: 10000 bytes come as 8192, then 1808, then 0.
    std::string contents() const {
        std::string text;
        std::array<char, 8192> chunk{};
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(fd_, chunk.data(), chunk.size(), at);
            if (got <= 0) break;
            text.append(chunk.data(), static_cast<std::size_t>(got));
            at += got;
        }
        return text;
    }

private:
    int fd_;
};

// Global memory fails from here on, after some successes, until the object goes.
class MemoryFailure {
public:
    // A negative count arms nothing, and the destructor then leaves the hooks alone; 0 makes the
    // first request fail.
    explicit MemoryFailure(long successes) : active_(successes >= 0) {
        if (active_) platform_testing::failGlobalMemoryAfter(successes);
    }
    MemoryFailure(const MemoryFailure&) = delete;
    MemoryFailure& operator=(const MemoryFailure&) = delete;
    ~MemoryFailure() {
        if (active_) platform_testing::resetGlobalMemoryFailures();
    }

private:
    bool active_;
};

}  // namespace

HGLOBAL untouchedHandle() { return reinterpret_cast<HGLOBAL>(static_cast<std::intptr_t>(0x5EED)); }

Bytes globalBlockBytes(HGLOBAL block) {
    const std::size_t size = GlobalSize(block);
    const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
    if (data == nullptr) return {};
    Bytes bytes(data, data + size);
    GlobalUnlock(block);
    return bytes;
}

HGLOBAL newGlobalBlock(ConstBytes bytes, bool guarded) {
    // The hook applies to the next block made, so no other global allocation may come between it
    // and GlobalAlloc.
    if (guarded) platform_testing::placeNextBlockBeforeGuardPage();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr) throw std::runtime_error("GlobalAlloc failed");
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

ImportOutcome importText(const char* text, long failMemoryAfter) {
    ImportOutcome outcome;
    HGLOBAL out = untouchedHandle();
    {
        const MemoryFailure failure(failMemoryAfter);
        outcome.code = WF_Import(0, 0, text, &out, 0, 0);
    }
    // Only the marker means untouched, so a null handle stored by the call counts as stored too.
    if (out != untouchedHandle()) {
        outcome.stored = true;
        outcome.block = globalBlockBytes(out);
        GlobalFree(out);
    }
    return outcome;
}

ExportOutcome exportHostData(ConstBytes host, const ExportRequest& request) {
    ExportOutcome outcome;
    // Made before failures are armed, so the success count covers only what WF_Export asks for.
    HGLOBAL hostBlock = newGlobalBlock(host, request.guardHostBlock);
    static const std::array<std::uint8_t, 426> hostRecord{};
    const void* record = request.passHostRecord ? hostRecord.data() : nullptr;
    std::uint32_t* count = request.askForCount ? &outcome.bytesWritten : nullptr;
    HGLOBAL out = untouchedHandle();
    if (request.output == Output::File) {
        MemoryFile file;
        {
            const MemoryFailure failure(request.failMemoryAfter);
            outcome.code = WF_Export(hostBlock, file.handle(), &out, record, count);
        }
        outcome.text = file.contents();
    } else {
        const MemoryFailure failure(request.failMemoryAfter);
        outcome.code = WF_Export(hostBlock, memoryOutput(), &out, record, count);
    }
    // Taken before globalBlockBytes locks the block itself, so it shows the locks that WF_Export
    // left.
    outcome.hostLocks = platform_testing::globalLockCount(hostBlock);
    const Bytes after = globalBlockBytes(hostBlock);
    outcome.hostUnchanged = after.size() == host.size() && std::equal(after.begin(), after.end(), host.begin());
    GlobalFree(hostBlock);
    if (out != untouchedHandle()) {
        outcome.stored = true;
        outcome.block = globalBlockBytes(out);
        GlobalFree(out);
        // The block's last byte is left out of the text: 101 bytes give 100 characters. An empty
        // block has no byte to drop, hence the check.
        if (!outcome.block.empty()) outcome.text.assign(outcome.block.begin(), outcome.block.end() - 1);
    }
    return outcome;
}

}  // namespace cssfilter::fuzzing
