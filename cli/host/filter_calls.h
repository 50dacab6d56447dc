// The host side of the filter's C ABI: the CSS text and the host data put
// into the form the exports expect, the calls, and the returned movable
// blocks read and freed. A failed call raises CommandFailure with the
// conversion's code as exit status.
#pragma once

#include "cli/host/file_io.h"
#include <utility>

#include "cssfilter.h"

namespace cssfilter::cli {

// A movable block that the command owns, freed when it goes.
class HostBlock {
public:
    HostBlock() = default;
    // `size` zero bytes (one at least).
    explicit HostBlock(std::size_t size);
    // A copy of `bytes`.
    explicit HostBlock(const Bytes& bytes);
    // Takes over a block.
    explicit HostBlock(HGLOBAL handle) : handle_(handle) {}
    HostBlock(HostBlock&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    HostBlock(const HostBlock&) = delete;
    HostBlock& operator=(const HostBlock&) = delete;
    HostBlock& operator=(HostBlock&&) = delete;
    ~HostBlock();

    HGLOBAL* receiver() { return &handle_; }
    HGLOBAL handle() const { return handle_; }
    HGLOBAL release() { return std::exchange(handle_, nullptr); }

    // The first `count` bytes, at most the block's size.
    Bytes bytes(std::size_t count) const;
    std::size_t size() const { return GlobalSize(handle_); }

private:
    HGLOBAL handle_ = nullptr;
};

// The importer block that WF_Import returned, locked and owned until this
// object goes: its used bytes (totalBytes) are read in place.
class ImportedBlock {
public:
    ImportedBlock(HGLOBAL handle, std::size_t usedBytes);
    ImportedBlock(const ImportedBlock&) = delete;
    ImportedBlock& operator=(const ImportedBlock&) = delete;
    ~ImportedBlock();

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    Bytes bytes() const { return Bytes(data_, data_ + size_); }
    // Unlocks the block and hands it over; this object is empty after.
    HGLOBAL release();

private:
    HGLOBAL handle_;
    const std::uint8_t* data_;
    std::size_t size_;
};

// WF_Import on the text as it is (narrow, or UTF-16 with a byte-order
// mark). The terminating zeros are appended to `cssText` itself: a text
// read with readInput(path, kImportSpareBytes) is passed on without a copy.
ImportedBlock importCssBlock(Bytes cssText);
inline constexpr std::size_t kImportSpareBytes = 3;
// The same for a text whose `size` bytes are followed by kImportSpareBytes
// zero bytes (a file read behind room for its mark, cli/host/css_input.h).
ImportedBlock importTerminatedCss(const std::uint8_t* text, std::size_t size);
// The same, returning a copy of the importer block's used bytes.
Bytes importCss(Bytes cssText);

// The host data as WF_Export reads it: an export container unchanged, an
// importer block wrapped into one (tools/hostblock/container_wrapper.h).
Bytes asExportContainer(const Bytes& hostData);
// The container around the records of an import, made in the import's own
// block for WF_Export: the block grows by the difference of the two heads
// and its records move back within it.
HostBlock asExportContainer(ImportedBlock&& block);

// WF_Export to memory output; returns the CSS text without its zero byte.
Bytes exportToMemory(const Bytes& container);

// WF_Export through a file handle: the descriptor, positioned where the
// text is to go (the filter cuts the file there first).
void exportToFile(const Bytes& container, int fd);

// The same for a container already in a movable block.
Bytes exportToMemory(const HostBlock& container);
void exportToFile(const HostBlock& container, int fd);

}  // namespace cssfilter::cli
