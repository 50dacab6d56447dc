// Input and output of the commands: whole files or standard input in,
// standard output or a file out. A named output file is replaced only when
// the command succeeds: the bytes go to a temporary file next to it, which
// is renamed over it at the end, and removed on failure or when a signal
// ends the command (cli/host/temporary_output.h). Every failure names the
// path and the system's reason, with exit status 74.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/little_endian.h"

namespace cssfilter::cli {

using Bytes = std::vector<std::uint8_t>;

// The whole of `path`, or of standard input when `path` is empty or "-",
// read once into memory of the command's own, so that a file that another
// process changes meanwhile gives the bytes read, never a fault. Raises
// CommandFailure (exit 74) with the system's reason. The vector begins with
// `headroom` zero bytes in front of the input (room for a byte-order mark)
// and has capacity for `spare` more bytes behind it, so that the caller can
// add both without another allocation and copy.
Bytes readInput(const std::string& path, std::size_t spare = 0, std::size_t headroom = 0);

// A file's bytes read into memory that is not filled first, as readInput
// reads them: for a caller that only reads the text where it was read.
class InputText {
public:
    ConstBytes bytes() const { return {bytes_.get(), size_}; }

    std::uint8_t* data() { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    void reserve(std::size_t capacity);
    // Up to `size`, within the capacity: the bytes added hold nothing yet.
    void extendUnfilled(std::size_t size) {
        reserve(size);
        size_ = size;
    }
    // Keeps the first `size` bytes, or all when there are fewer.
    void shrinkTo(std::size_t size) { size_ = std::min(size, size_); }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The whole of `path` (standard input for "" or "-"), as readInput reads it.
InputText readInputText(const std::string& path);

// "cannot ACTION 'PATH': REASON", the words of every failed file operation;
// the reason is the system's (strerror).
std::string fileFailureText(const std::string& action, const std::string& path, int error);

// The name to show for an input in messages.
std::string inputLabel(const std::string& path);

// Whether `path` means standard output (empty or "-").
bool isStandardOutput(const std::string& path);

// Writes all bytes to standard output; CommandFailure on a write error.
void writeStandardOutput(const void* bytes, std::size_t count);

// Raises CommandFailure (a usage error, 2) when standard output is a
// terminal: binary data is not shown there.
void refuseBinaryOnTerminal(const char* command);

// Whether `path` is to be replaced through a temporary file: it does not
// exist yet, or it is a regular file. A device, a pipe or a socket is
// written in place.
bool isReplaceableFile(const std::string& path);

// A file that replaces `path` when committed: a symbolic link is followed
// to the file it names, which is replaced, dangling or not, and the link
// stays. Until then the bytes go to a temporary file in that file's folder,
// with the mode and, where the system lets the command, the owner and group
// that the file has (or the mode a new file would get); if the object goes
// without commit(), the temporary file is removed and `path` is untouched.
// A file that may not be written (no write permission, or no write bit at
// all in its mode, which root could override) is refused, not replaced.
// The rename makes a new file: a hard link to the old one keeps the old
// contents.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string path);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    int descriptor() const { return fd_; }
    void write(const void* bytes, std::size_t count);
    // Everything written so far, from the start of the file.
    Bytes contents() const;
    // The file's bytes replaced by these.
    void replaceContents(const Bytes& bytes);
    void commit();

private:
    std::string label_;  // the path as given, for messages
    std::string path_;   // the file replaced: a symbolic link's target
    int fd_ = -1;
    bool committed_ = false;
};

// Writes `bytes` to `path` (standard output for "" or "-"), replacing a
// regular file only once everything is written.
void writeOutput(const std::string& path, const void* bytes, std::size_t count);
inline void writeOutput(const std::string& path, const Bytes& bytes) { writeOutput(path, bytes.data(), bytes.size()); }

}  // namespace cssfilter::cli
