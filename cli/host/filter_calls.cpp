/*
 * Wraps the filter's import and export calls and owns the global memory blocks that pass through
 * them. On import, text with zeros added goes in, and the block that comes back is checked against
 * its own header before it is held locked. That block can then grow into an export container under
 * the same handle. Export reads a container and delivers text to memory or to a descriptor.
 * Nonzero codes from the filter go to the failure helpers, and ownership of a handle moves on
 * through release().
 */
#include "cli/host/filter_calls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "cli/host/command_failure.h"
#include "cli/host/general_failure.h"
#include "cssfilter.h"
#include "tools/hostblock/container_wrapper.h"
#include "tools/hostblock/decode_error.h"
#include "tools/hostblock/host_data_kind.h"

namespace cssfilter::cli {
namespace {

// INVALID_HANDLE_VALUE, which selects memory output (the macro's C casts
// would warn here).
HANDLE memoryOutput() { return reinterpret_cast<HANDLE>(std::intptr_t{-1}); }

// Reads the lowest byte first, whatever the machine's byte order: 38 01 00 00 in hex gives 0x138,
// which is 312. The caller must make sure that four bytes exist at the offset.
std::uint32_t readU32At(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[offset + i]} << (8 * i);
    return value;
}

}  // namespace

// Takes over the handle at once. It is freed here when the lock fails, because the destructor does
// not run for an object whose constructor throws.
ImportedBlock::ImportedBlock(HGLOBAL handle, std::size_t usedBytes) : handle_(handle), size_(usedBytes) {
    data_ = static_cast<const std::uint8_t*>(GlobalLock(handle_));
    if (data_ == nullptr) {
        GlobalFree(handle_);
        throw CommandFailure(kExitOutOfMemory, "cannot lock the block the filter returned");
    }
}

ImportedBlock::~ImportedBlock() {
    if (handle_ == nullptr) return;
    GlobalUnlock(handle_);
    GlobalFree(handle_);
}

// Undoes the constructor's lock and leaves a null handle behind, which tells the destructor to do
// nothing. The caller must free the block from here on.
HGLOBAL ImportedBlock::release() {
    GlobalUnlock(handle_);
    data_ = nullptr;
    size_ = 0;
    return std::exchange(handle_, nullptr);
}

// `text` (`size` bytes) ends in enough zero bytes for either kind of text.
ImportedBlock importTerminatedCss(const std::uint8_t* text, std::size_t /*size*/) {
    HostBlock result;
    std::uint16_t code = 0;
    bool allocationFailed = false;
    {
        // The watch covers the import call alone, and its answer is taken before it goes out of
        // scope.
        const AllocationWatch watch;
        code = WF_Import(0, 0, reinterpret_cast<const char*>(text), result.receiver(), 0, 0);
        allocationFailed = watch.allocationFailed();
    }
    if (code != 0) failImport(code, allocationFailed);
    const Bytes header = result.bytes(12);
    if (header.size() < 12) throw CommandFailure(kExitBadData, "the filter returned a block without a header");
    const std::uint32_t totalBytes = readU32At(header, 0);
    // The total must cover the 12-byte header and fit the memory returned, which may be larger. A
    // total of 312 in a 320-byte block passes and 312 becomes the size used; in a 300-byte block
    // it is refused.
    if (totalBytes < 12 || totalBytes > result.size()) {
        throw CommandFailure(kExitBadData, "the filter returned a block whose totalBytes (" +
                                                   std::to_string(totalBytes) + ") does not fit its " +
                                                   std::to_string(result.size()) + " bytes");
    }
    return ImportedBlock(result.release(), totalBytes);
}

ImportedBlock importCssBlock(Bytes text) {
    // Two zero bytes end the text whether it is narrow or UTF-16; a third
    // keeps a UTF-16 text of odd length from ending in half a unit.
    const std::size_t size = text.size();
    // The sum is even in both cases: 4 bytes become 6, and 5 become 8.
    text.insert(text.end(), size % 2 == 0 ? 2 : 3, 0);
    return importTerminatedCss(text.data(), size);
}

Bytes importCss(Bytes cssText) { return importCssBlock(std::move(cssText)).bytes(); }

Bytes asExportContainer(const Bytes& hostData) {
    // Whatever is not an importer block comes back as an unchanged copy.
    if (hostblock::classifyHostData(hostData) != hostblock::HostDataKind::ImporterBlock) return hostData;
    try {
        return hostblock::wrapImporterBlock(hostData);
    } catch (const hostblock::DecodeError& e) {
        throw CommandFailure(kExitBadData, std::string("cannot wrap the importer block: ") + e.what());
    }
}

// A movable block of size zero could not be locked, so at least one byte is asked for.
HostBlock::HostBlock(std::size_t size) : handle_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size == 0 ? 1 : size)) {
    if (handle_ == nullptr) throw CommandFailure(kExitOutOfMemory, "out of memory for the host data block");
}

// The other constructor has finished by the time the body runs, so a throw here does run the
// destructor, which frees the handle.
HostBlock::HostBlock(const Bytes& bytes) : HostBlock(bytes.size()) {
    void* data = GlobalLock(handle_);
    if (data == nullptr) throw CommandFailure(kExitOutOfMemory, "cannot lock the host data block");
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(handle_);
}

HostBlock::~HostBlock() {
    if (handle_ != nullptr) GlobalFree(handle_);
}

Bytes HostBlock::bytes(std::size_t count) const {
    const std::size_t size = GlobalSize(handle_);
    const auto* data = static_cast<const std::uint8_t*>(GlobalLock(handle_));
    if (data == nullptr) throw CommandFailure(kExitOutOfMemory, "cannot lock the block the filter returned");
    Bytes out(data, data + std::min(count, size));
    GlobalUnlock(handle_);
    return out;
}

HostBlock asExportContainer(ImportedBlock&& block) {
    try {
        // Both sizes are taken before release(), which resets the block's pointer and size. If
        // this throws, the block still owns its memory.
        const std::size_t size = hostblock::wrappedContainerBytes(ConstBytes(block.data(), block.size()));
        const std::size_t importerBytes = block.size();
        // From here the container owns the handle, now unlocked, so that it can be resized. If
        // resizing fails, the old memory is still valid and the container frees it.
        HostBlock container(block.release());
        if (GlobalReAlloc(container.handle(), size, GMEM_MOVEABLE | GMEM_ZEROINIT) == nullptr) {
            throw CommandFailure(kExitOutOfMemory, "out of memory for the host data block");
        }
        auto* data = static_cast<std::uint8_t*>(GlobalLock(container.handle()));
        if (data == nullptr) throw CommandFailure(kExitOutOfMemory, "cannot lock the host data block");
        hostblock::wrapImporterBlockInPlace(MutableBytes(data, size), importerBytes);
        GlobalUnlock(container.handle());
        return container;
    } catch (const hostblock::DecodeError& e) {
        throw CommandFailure(kExitBadData, std::string("cannot wrap the importer block: ") + e.what());
    }
}

// The temporary block lives until the call has returned, so its handle stays valid throughout the
// export.
Bytes exportToMemory(const Bytes& container) { return exportToMemory(HostBlock(container)); }

void exportToFile(const Bytes& container, int fd) { exportToFile(HostBlock(container), fd); }

Bytes exportToMemory(const HostBlock& host) {
    HostBlock result;
    std::uint32_t written = 0;
    const std::uint16_t code = WF_Export(host.handle(), memoryOutput(), result.receiver(), nullptr, &written);
    if (code != 0) failConversion(Direction::Export, code);
    // The text needs a zero byte behind it, so the count must be less than the size: 100 bytes of
    // text in a 100-byte block are refused, in 101 accepted. The zero is not part of the result.
    if (result.handle() == nullptr || written >= result.size()) {
        throw CommandFailure(kExitBadData, "the filter returned a text block that does not hold " +
                                                   std::to_string(written) + " bytes and a zero byte");
    }
    return result.bytes(written);
}

// The descriptor travels as a handle value, and no receiver for a text block or count is passed.
// Failure 5 from here is caught and reworded by the caller that knows the file's name.
void exportToFile(const HostBlock& host, int fd) {
    const std::uint16_t code = WF_Export(host.handle(), reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd)),
                                         nullptr, nullptr, nullptr);
    if (code != 0) failConversion(Direction::Export, code);
}

}  // namespace cssfilter::cli
