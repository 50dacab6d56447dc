#include "cli/host/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "cli/host/command_failure.h"

namespace cssfilter::cli {
namespace {

[[noreturn]] void failFile(const std::string& action, const std::string& path, int error) {
    throw CommandFailure(kExitInputOutput, "cannot " + action + " '" + path + "': " + std::strerror(error));
}

ssize_t readRetrying(int fd, void* into, std::size_t count, const std::string& label) {
    for (;;) {
        const ssize_t n = ::read(fd, into, count);
        if (n >= 0) return n;
        if (errno != EINTR) failFile("read", label, errno);
    }
}

// Reads until the end of the descriptor. `expected` is how many bytes are
// likely to come (a regular file's size): the buffer is made that large, plus
// `spare` bytes of capacity for the caller, before the first read, so that
// a file is read once, straight into its final place. Input beyond that
// (standard input, a file that grows) doubles the buffer as it comes.
Bytes readDescriptor(int fd, const std::string& label, std::size_t expected, std::size_t spare) {
    Bytes bytes;
    bytes.reserve(expected + spare);
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t used = bytes.size();
        const std::size_t room = bytes.capacity() - used - spare;
        if (room == 0) {
            // Full, which for a file of the expected size means at its end.
            const ssize_t n = readRetrying(fd, chunk, sizeof chunk, label);
            if (n == 0) return bytes;
            const auto count = static_cast<std::size_t>(n);
            bytes.reserve(std::max(2 * bytes.capacity(), used + count + spare));
            bytes.insert(bytes.end(), chunk, chunk + count);
            continue;
        }
        bytes.resize(used + room);
        const ssize_t n = readRetrying(fd, bytes.data() + used, room, label);
        bytes.resize(used + static_cast<std::size_t>(n));
        if (n == 0) return bytes;
    }
}

void writeDescriptor(int fd, const void* bytes, std::size_t count, const std::string& label) {
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        const ssize_t n = ::write(fd, next, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failFile("write", label, n < 0 ? errno : EIO);
        next += n;
        count -= static_cast<std::size_t>(n);
    }
}

// The mode a file created now would get: 0666 less the process's umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool isStandardOutput(const std::string& path) { return path.empty() || path == "-"; }

std::string inputLabel(const std::string& path) { return isStandardOutput(path) ? "<stdin>" : path; }

Bytes readInput(const std::string& path, std::size_t spare) {
    if (isStandardOutput(path)) {
        // Standard input redirected from a file: the rest of that file.
        struct stat info {};
        std::size_t expected = 0;
        if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
            const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
            if (at >= 0 && at < info.st_size) expected = static_cast<std::size_t>(info.st_size - at);
        }
        return readDescriptor(STDIN_FILENO, "<stdin>", expected, spare);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) failFile("read", path, errno);
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (known && S_ISDIR(info.st_mode)) {
        ::close(fd);
        failFile("read", path, EISDIR);
    }
    const std::size_t expected = known && S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
    try {
        Bytes bytes = readDescriptor(fd, path, expected, spare);
        ::close(fd);
        return bytes;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

MappedInput::MappedInput(const std::string& path, std::size_t zeros) {
    if (isStandardOutput(path)) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    const long page = ::sysconf(_SC_PAGESIZE);
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && page > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        const auto pageBytes = static_cast<std::size_t>(page);
        const std::size_t rest = (pageBytes - size % pageBytes) % pageBytes;
        if (rest >= zeros) {
            const std::size_t mapped = size + rest;
            void* at = ::mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (at != MAP_FAILED) {
                data_ = static_cast<const std::uint8_t*>(at);
                size_ = size;
                mapped_ = mapped;
            }
        }
    }
    ::close(fd);
}

MappedInput::~MappedInput() {
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), mapped_);
}

void writeStandardOutput(const void* bytes, std::size_t count) {
    writeDescriptor(STDOUT_FILENO, bytes, count, "<stdout>");
}

void refuseBinaryOnTerminal(const char* command) {
    if (::isatty(STDOUT_FILENO)) {
        throw CommandFailure(kExitInputOutput, std::string(command) +
                                                   ": not writing binary host data to a terminal; use -o FILE or a pipe");
    }
}

bool isReplaceableFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

namespace {

// A symbolic link is followed, so that the file it names is replaced and
// the link stays.
std::string replacedPath(std::string path) {
    char resolved[PATH_MAX];
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : label_(path), path_(replacedPath(std::move(path))) {
    const auto slash = path_.rfind('/');
    const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    std::string pattern = folderOf(path_) + "/." + base + ".cssfilter-XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) failFile("write", label_, errno);
    temporary_ = pattern;
    struct stat info {};
    const mode_t mode = ::stat(path_.c_str(), &info) == 0 ? (info.st_mode & 07777) : newFileMode();
    ::fchmod(fd_, mode);
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporary_.c_str());
}

void ReplacingFile::write(const void* bytes, std::size_t count) { writeDescriptor(fd_, bytes, count, label_); }

Bytes ReplacingFile::contents() const {
    if (::lseek(fd_, 0, SEEK_SET) != 0) failFile("read back", label_, errno);
    struct stat info {};
    const std::size_t expected = ::fstat(fd_, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return readDescriptor(fd_, label_, expected, 0);
}

void ReplacingFile::replaceContents(const Bytes& bytes) {
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) failFile("write", label_, errno);
    write(bytes.data(), bytes.size());
}

void ReplacingFile::commit() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) failFile("write", label_, errno);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) failFile("write", label_, errno);
    committed_ = true;
}

void writeOutput(const std::string& path, const void* bytes, std::size_t count) {
    if (isStandardOutput(path)) {
        writeStandardOutput(bytes, count);
        return;
    }
    if (!isReplaceableFile(path)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) failFile("write", path, errno);
        try {
            writeDescriptor(fd, bytes, count, path);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
        return;
    }
    ReplacingFile file(path);
    file.write(bytes, count);
    file.commit();
}

}  // namespace cssfilter::cli
