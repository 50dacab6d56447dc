#include "cli/host/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "cli/host/command_failure.h"
#include "cli/host/temporary_output.h"

namespace cssfilter::cli {
namespace {

[[noreturn]] void failFile(const std::string& action, const std::string& path, int error) {
    throw CommandFailure(kExitInputOutput, fileFailureText(action, path, error));
}

ssize_t readRetrying(int fd, void* into, std::size_t count, const std::string& label) {
    for (;;) {
        const ssize_t n = ::read(fd, into, count);
        if (n >= 0) return n;
        if (errno != EINTR) failFile("read", label, errno);
    }
}

// Makes the bytes [size, n) part of the buffer, to be read into. A vector
// fills them with zeros first; the input text leaves them unfilled.
void extendTo(Bytes& bytes, std::size_t n) { bytes.resize(n); }
void extendTo(InputText& bytes, std::size_t n) { bytes.extendUnfilled(n); }

void keepFirst(Bytes& bytes, std::size_t n) { bytes.resize(n); }
void keepFirst(InputText& bytes, std::size_t n) { bytes.shrinkTo(n); }

void append(Bytes& bytes, const std::uint8_t* more, std::size_t count) {
    bytes.insert(bytes.end(), more, more + count);
}
void append(InputText& bytes, const std::uint8_t* more, std::size_t count) {
    const std::size_t used = bytes.size();
    bytes.extendUnfilled(used + count);
    std::memcpy(bytes.data() + used, more, count);
}

// Reads until the end of the descriptor, behind what `bytes` holds already.
// `expected` is how many bytes are likely to come (a regular file's size):
// the buffer is made that large, plus `spare` bytes of capacity for the
// caller, before the first read, so that a file is read once, straight into
// its final place. Input beyond that (standard input, a file that grows)
// doubles the buffer as it comes; a file that shrinks ends sooner. Only
// bytes that a read gave are ever part of the buffer.
template <typename Buffer>
void readDescriptorInto(Buffer& bytes, int fd, const std::string& label, std::size_t expected, std::size_t spare) {
    bytes.reserve(bytes.size() + expected + spare);
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t used = bytes.size();
        const std::size_t room = bytes.capacity() - used - spare;
        if (room == 0) {
            // Full, which for a file of the expected size means at its end.
            const ssize_t n = readRetrying(fd, chunk, sizeof chunk, label);
            if (n == 0) return;
            const auto count = static_cast<std::size_t>(n);
            bytes.reserve(std::max(2 * bytes.capacity(), used + count + spare));
            append(bytes, chunk, count);
            continue;
        }
        extendTo(bytes, used + room);
        const ssize_t n = readRetrying(fd, bytes.data() + used, room, label);
        keepFirst(bytes, used + static_cast<std::size_t>(n));
        if (n == 0) return;
    }
}

// The whole of `path` (standard input for "" or "-") read into `bytes`,
// behind what it holds already.
template <typename Buffer>
void readPathInto(Buffer& bytes, const std::string& path, std::size_t spare) {
    if (isStandardOutput(path)) {
        // Standard input redirected from a file: the rest of that file.
        struct stat info {};
        std::size_t expected = 0;
        if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
            const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
            if (at >= 0 && at < info.st_size) expected = static_cast<std::size_t>(info.st_size - at);
        }
        readDescriptorInto(bytes, STDIN_FILENO, "<stdin>", expected, spare);
        return;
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
        readDescriptorInto(bytes, fd, path, expected, spare);
        ::close(fd);
    } catch (...) {
        ::close(fd);
        throw;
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

std::string fileFailureText(const std::string& action, const std::string& path, int error) {
    return "cannot " + action + " '" + path + "': " + std::strerror(error);
}

Bytes readInput(const std::string& path, std::size_t spare, std::size_t headroom) {
    Bytes bytes(headroom, 0);
    readPathInto(bytes, path, spare);
    return bytes;
}

InputText readInputText(const std::string& path) {
    InputText text;
    readPathInto(text, path, 0);
    return text;
}

void InputText::reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (size_ > 0) std::memcpy(larger.get(), bytes_.get(), size_);
    bytes_ = std::move(larger);
    capacity_ = capacity;
}

void writeStandardOutput(const void* bytes, std::size_t count) {
    writeDescriptor(STDOUT_FILENO, bytes, count, "<stdout>");
}

void refuseBinaryOnTerminal(const char* command) {
    if (::isatty(STDOUT_FILENO)) {
        throw CommandFailure(kExitUsage, std::string(command) +
                                             ": not writing binary host data to a terminal; use -o FILE or a pipe");
    }
}

bool isReplaceableFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

namespace {

constexpr int kMostLinksFollowed = 40;

// The file that a path names once its symbolic links are followed, whether
// that file exists or not: a link's target is read as the link gives it,
// relative to the link's folder. `path` itself when it is no link.
std::string followedPath(const std::string& label) {
    std::string path = label;
    for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) failFile("write", label, errno);
        if (length == 0) failFile("write", label, ENOENT);
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' || path.find('/') == std::string::npos ? target : folderOf(path) + "/" + target;
    }
    failFile("write", label, ELOOP);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the file being replaced hands on to the new one.
struct ReplacedFile {
    bool exists = false;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// The file as it is; a failure when it may not be written.
ReplacedFile replacedFileOf(const std::string& path, const std::string& label) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) failFile("write", label, errno);
        return ReplacedFile{false, newFileMode(), 0, 0};
    }
    if (::access(path.c_str(), W_OK) != 0) failFile("write", label, errno);
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) failFile("write", label, EACCES);
    return ReplacedFile{true, static_cast<mode_t>(info.st_mode & 07777), info.st_uid, info.st_gid};
}

// The owner first: a change of owner clears the set-user-ID bits, which
// the mode then puts back. An owner the command may not give is left.
void handOn(int fd, const ReplacedFile& file) {
    if (file.exists && ::fchown(fd, file.owner, file.group) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), file.group);
    }
    ::fchmod(fd, file.mode);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : label_(std::move(path)), path_(followedPath(label_)) {
    const ReplacedFile replaced = replacedFileOf(path_, label_);
    fd_ = temporary_output::create(folderOf(path_) + "/." + baseNameOf(path_) + ".cssfilter-XXXXXX");
    if (fd_ < 0) failFile("create a temporary file in", folderOf(path_), errno);
    handOn(fd_, replaced);
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) temporary_output::remove();
}

void ReplacingFile::write(const void* bytes, std::size_t count) { writeDescriptor(fd_, bytes, count, label_); }

Bytes ReplacingFile::contents() const {
    if (::lseek(fd_, 0, SEEK_SET) != 0) failFile("read back", label_, errno);
    struct stat info {};
    const std::size_t expected = ::fstat(fd_, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    Bytes bytes;
    readDescriptorInto(bytes, fd_, label_, expected, 0);
    return bytes;
}

void ReplacingFile::replaceContents(const Bytes& bytes) {
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) failFile("write", label_, errno);
    write(bytes.data(), bytes.size());
}

void ReplacingFile::commit() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) failFile("write", label_, errno);
    if (temporary_output::renameOver(path_.c_str()) != 0) failFile("write", label_, errno);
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
