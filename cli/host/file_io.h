// Input and output of the commands: whole files or standard input in,
// standard output or a file out. A named output file is replaced only when
// the command succeeds: the bytes go to a temporary file next to it, which
// is renamed over it at the end, and removed on failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cssfilter::cli {

using Bytes = std::vector<std::uint8_t>;

// The whole of `path`, or of standard input when `path` is empty or "-".
// Raises CommandFailure (exit 1) with the system's reason. The vector has
// room for `spare` more bytes, so that the caller can append that many
// without another allocation and copy.
Bytes readInput(const std::string& path, std::size_t spare = 0);

// A regular file mapped read-only, when the rest of its last page holds at
// least `zeros` bytes: the kernel fills that rest with zeros, so the text
// is terminated without a copy. Empty (and the caller reads the input with
// readInput) for standard input, anything but a non-empty regular file, a
// file that ends too near a page boundary, and any failure: readInput then
// reports what went wrong. As with any mapped file, one that another
// process cuts shorter while it is read ends the command with SIGBUS.
class MappedInput {
public:
    MappedInput() = default;
    MappedInput(const std::string& path, std::size_t zeros);
    MappedInput(const MappedInput&) = delete;
    MappedInput& operator=(const MappedInput&) = delete;
    ~MappedInput();

    explicit operator bool() const { return data_ != nullptr; }
    // The file's bytes; `zeros` zero bytes follow them.
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

// The name to show for an input in messages.
std::string inputLabel(const std::string& path);

// Whether `path` means standard output (empty or "-").
bool isStandardOutput(const std::string& path);

// Writes all bytes to standard output; CommandFailure on a write error.
void writeStandardOutput(const void* bytes, std::size_t count);

// Raises CommandFailure (exit 1) when standard output is a terminal:
// binary data is not shown there.
void refuseBinaryOnTerminal(const char* command);

// Whether `path` is to be replaced through a temporary file: it does not
// exist yet, or it is a regular file. A device, a pipe or a socket is
// written in place.
bool isReplaceableFile(const std::string& path);

// A file that replaces `path` (or the file a symbolic link `path` names)
// when committed. Until then the bytes go to a
// temporary file in the same folder, with the mode `path` has (or a new
// file would get); if the object goes without commit(), the temporary file
// is removed and `path` is untouched.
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
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

// Writes `bytes` to `path` (standard output for "" or "-"), replacing a
// regular file only once everything is written.
void writeOutput(const std::string& path, const void* bytes, std::size_t count);
inline void writeOutput(const std::string& path, const Bytes& bytes) { writeOutput(path, bytes.data(), bytes.size()); }

}  // namespace cssfilter::cli
