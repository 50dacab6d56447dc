// What the Linux hosts of the conformance cases need from the system: a
// file to export into (a POSIX descriptor in the HANDLE, as the Linux ABI
// of the filter has it) and pages of no-access and read-only memory.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conformance/filter_driver.h"
#include "conformance/pointer_probes.h"
#include "cssfilter.h"

namespace conformance {

// Takes the addresses of functions linked into the program, so none of the three pointers can be
// null.
inline FilterEntryPoints linkedFilter() {
    FilterEntryPoints filter;
    filter.getFilterInfo = &GetFilterInfo;
    filter.importCss = &WF_Import;
    filter.exportCss = &WF_Export;
    return filter;
}

// Holds at most one temporary file at a time. contents() is also the cleanup, shared by the
// destructor, by open() and by its failure path.
class LinuxExportFile : public ExportFile {
public:
    ~LinuxExportFile() override { contents(); }

    HANDLE open(const Bytes& existing, std::size_t position, bool readOnly) override {
        // Closes and deletes a file left from an earlier open() before its descriptor and path are
        // overwritten.
        contents();
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/cssfilter-export-XXXXXX";
        // mkstemp replaces the X characters in place, so path_ then holds the real name for the
        // later reopen, read and unlink.
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0) return INVALID_HANDLE_VALUE;
        if (::write(fd_, existing.data(), existing.size()) != static_cast<ssize_t>(existing.size())) return fail();
        if (readOnly) {
            ::close(fd_);
            // mkstemp opens for reading and writing, so a read-only handle takes a second open of
            // the same path.
            fd_ = ::open(path_.c_str(), O_RDONLY);
            if (fd_ < 0) return fail();
        }
        // Needed in both modes: the offset is at the end after the write and at 0 after a reopen.
        if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return fail();
        return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd_));
    }

    Bytes contents() override {
        Bytes bytes;
        if (fd_ >= 0) {
            // Reads through a descriptor of its own, which starts at offset 0 wherever the export
            // left fd_. This must come before the unlink, as it opens by path.
            const int reader = ::open(path_.c_str(), O_RDONLY);
            std::uint8_t chunk[4096];
            ssize_t n = 0;
            while (reader >= 0 && (n = ::read(reader, chunk, sizeof chunk)) > 0) {
                bytes.insert(bytes.end(), chunk, chunk + n);
            }
            if (reader >= 0) ::close(reader);
            ::close(fd_);
            fd_ = -1;
        }
        if (!path_.empty()) ::unlink(path_.c_str());
        // With fd_ at -1 and the path empty, a repeated call does nothing and returns no bytes.
        path_.clear();
        return bytes;
    }

private:
    HANDLE fail() {
        contents();
        return INVALID_HANDLE_VALUE;
    }

    int fd_ = -1;
    std::string path_;
};

// Three pages: read-write, no access, read-only. Kept for the process.
inline ProbeMemory linuxProbeMemory() {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* base = ::mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return {};
    auto* bytes = static_cast<std::uint8_t*>(base);
    const std::uint32_t size = 56;
    // Must precede the mprotect calls, since the third page can't be written afterwards.
    std::memcpy(bytes + 2 * page, &size, sizeof size);
    ::mprotect(bytes + page, page, PROT_NONE);
    ::mprotect(bytes + 2 * page, page, PROT_READ);
    // The first page stays writable, so probes can place data that ends exactly at guardStart or
    // runs across it.
    return ProbeMemory{bytes + page, bytes + 2 * page};
}

}  // namespace conformance
