// Drives the filter as a host does: through pointers to its three exports,
// with movable global memory for the blocks that cross the boundary. The
// same code runs in the Linux suite (pointers to the linked functions, the
// platform layer's global memory) and in the Windows test host (pointers
// from GetProcAddress, the system's global memory), so both can be compared
// byte for byte.
//
// Besides the result, every run records "faults": breaches of the calling
// contract that a host would suffer from (an output written on failure, a
// block whose size does not match its text), which always fail a test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "conformance/byte_text.h"
#include "cssfilter.h"

namespace conformance {

struct FilterEntryPoints {
    using GetFilterInfoFunction = void(CSSFILTER_CALL*)(FilterInfo*);
    using ImportFunction = std::uint16_t(CSSFILTER_CALL*)(std::uint32_t, std::uint32_t, const char*, HGLOBAL*,
                                                         std::uint32_t, std::uint32_t);
    using ExportFunction = std::uint16_t(CSSFILTER_CALL*)(HGLOBAL, HANDLE, HGLOBAL*, const void*, std::uint32_t*);

    GetFilterInfoFunction getFilterInfo = nullptr;
    ImportFunction importCss = nullptr;
    ExportFunction exportCss = nullptr;
};

// A value no filter produces, to see whether an output was written.
inline HGLOBAL untouchedHandle() { return reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(0x5a5a5a50u)); }
constexpr std::uint32_t kUntouchedCount = 0xa5a5a5a5u;

inline Bytes blockContents(HGLOBAL block) {
    const std::size_t size = GlobalSize(block);
    const void* data = GlobalLock(block);
    if (data == nullptr) return {};
    Bytes bytes(size);
    if (size > 0) std::memcpy(bytes.data(), data, size);
    GlobalUnlock(block);
    return bytes;
}

// A new movable block holding `bytes`; the caller frees it.
inline HGLOBAL newBlock(const Bytes& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr) return nullptr;
    void* data = GlobalLock(block);
    if (data == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

struct ImportOutcome {
    std::uint16_t result = 0;
    Bytes block;  // the used part of the returned block, on success
    std::vector<std::string> faults;
};

struct ExportOutcome {
    std::uint16_t result = 0;
    Bytes text;  // the CSS text, on success
    std::vector<std::string> faults;
};

// WF_Import of a text that ends with at least two zero bytes (so that both
// a narrow and a UTF-16 text are terminated).
inline ImportOutcome runImport(const FilterEntryPoints& filter, const Bytes& terminatedText) {
    ImportOutcome outcome;
    const Bytes textBefore = terminatedText;
    HGLOBAL block = untouchedHandle();
    outcome.result = filter.importCss(0, 0, reinterpret_cast<const char*>(terminatedText.data()), &block, 0, 0);
    if (terminatedText != textBefore) outcome.faults.push_back("import changed the caller's text");
    if (outcome.result != 0) {
        if (block != untouchedHandle()) outcome.faults.push_back("import wrote the output handle on failure");
        return outcome;
    }
    if (block == nullptr || block == untouchedHandle()) {
        outcome.faults.push_back("import succeeded without an output block");
        return outcome;
    }
    Bytes contents = blockContents(block);
    GlobalFree(block);
    const std::uint32_t used = readU32(contents, 0);
    if (contents.size() < 12 || used < 12 || used > contents.size()) {
        outcome.faults.push_back("import block of " + std::to_string(contents.size()) + " bytes says it uses " +
                                 std::to_string(used));
        outcome.block = std::move(contents);
        return outcome;
    }
    contents.resize(used);
    outcome.block = std::move(contents);
    return outcome;
}

// WF_Export of a host block to memory, with a byte count.
inline ExportOutcome runMemoryExport(const FilterEntryPoints& filter, const Bytes& hostBlock) {
    ExportOutcome outcome;
    HGLOBAL host = newBlock(hostBlock);
    if (host == nullptr) {
        outcome.faults.push_back("no global memory for the host block");
        return outcome;
    }
    HGLOBAL out = untouchedHandle();
    std::uint32_t count = kUntouchedCount;
    outcome.result = filter.exportCss(host, INVALID_HANDLE_VALUE, &out, nullptr, &count);
    if (blockContents(host) != hostBlock) outcome.faults.push_back("export changed the host block");
    GlobalFree(host);
    if (outcome.result != 0) {
        if (out != untouchedHandle()) outcome.faults.push_back("export wrote the output handle on failure");
        if (count != kUntouchedCount) outcome.faults.push_back("export wrote the byte count on failure");
        return outcome;
    }
    if (out == nullptr || out == untouchedHandle()) {
        outcome.faults.push_back("export succeeded without an output block");
        return outcome;
    }
    Bytes contents = blockContents(out);
    GlobalFree(out);
    if (contents.empty() || contents.back() != 0) {
        outcome.faults.push_back("export block does not end with a zero byte");
    } else {
        contents.pop_back();
    }
    if (count != contents.size()) {
        outcome.faults.push_back("export counted " + std::to_string(count) + " bytes for a text of " +
                                 std::to_string(contents.size()));
    }
    outcome.text = std::move(contents);
    return outcome;
}

// A file the platform opens for WF_Export: it holds `existing` and its
// handle is positioned at `position`. After the export, `contents` reads
// the whole file back and closes it.
class ExportFile {
public:
    virtual ~ExportFile() = default;
    virtual HANDLE open(const Bytes& existing, std::size_t position, bool readOnly) = 0;
    virtual Bytes contents() = 0;
};

// WF_Export of a host block into the middle of an existing file: the file
// must end up as the bytes before the position followed by the CSS text.
inline ExportOutcome runFileExport(const FilterEntryPoints& filter, const Bytes& hostBlock, ExportFile& file) {
    static const std::string before = "bytes that stay in front of the exported text\r\n";
    static const std::string after = "bytes behind the position that the export cuts off\r\n";
    Bytes existing(before.begin(), before.end());
    existing.insert(existing.end(), after.begin(), after.end());

    ExportOutcome outcome;
    HGLOBAL host = newBlock(hostBlock);
    HANDLE handle = file.open(existing, before.size(), false);
    if (host == nullptr || handle == INVALID_HANDLE_VALUE) {
        outcome.faults.push_back("could not prepare the file export");
        if (host != nullptr) GlobalFree(host);
        if (handle != INVALID_HANDLE_VALUE) file.contents();
        return outcome;
    }
    std::uint32_t count = kUntouchedCount;
    outcome.result = filter.exportCss(host, handle, nullptr, nullptr, &count);
    GlobalFree(host);
    const Bytes written = file.contents();
    if (written.size() < before.size() || !std::equal(before.begin(), before.end(), written.begin())) {
        outcome.faults.push_back("file export changed the bytes in front of its position");
        return outcome;
    }
    const Bytes text(written.begin() + static_cast<std::ptrdiff_t>(before.size()), written.end());
    if (outcome.result != 0) {
        if (count != kUntouchedCount) outcome.faults.push_back("file export wrote the byte count on failure");
        return outcome;
    }
    if (count != text.size()) {
        outcome.faults.push_back("file export counted " + std::to_string(count) + " bytes for a text of " +
                                 std::to_string(text.size()));
    }
    outcome.text = text;
    return outcome;
}

// The host style data that WF_Export reads, made around the records of an
// import block: a header of version 1800 with one section (layout B), a
// section of the style kind with no name and no data, then the style table,
// whose head ends where the record count ends, so that the records follow
// right behind it.
inline Bytes exportContainerFor(const Bytes& importBlock) {
    const std::uint32_t used = readU32(importBlock, 0);
    const std::uint32_t count = readU32(importBlock, 8);
    const std::size_t recordsEnd = std::min<std::size_t>(used, importBlock.size());
    constexpr std::uint16_t kTableHead = 34;  // from table offset 8 to the end of the count at 42

    Bytes host;
    appendU16(host, 1800);  // version
    appendU16(host, 1);     // sections
    appendU32(host, 14);    // first section
    appendU16(host, 0);     // no leading entries: layout B
    appendU32(host, 0);

    appendU16(host, 0);  // section: no name
    appendU16(host, 2);  // style section
    appendU16(host, 0);
    appendU32(host, 0);  // no data

    const std::size_t table = host.size();
    const std::size_t recordBytes = recordsEnd > 12 ? recordsEnd - 12 : 0;
    appendU32(host, 0);
    appendU32(host, static_cast<std::uint32_t>(8 + kTableHead + recordBytes));  // table size
    appendU16(host, kTableHead);
    host.resize(table + 40, 0);  // the head's other fields, second and third area empty
    appendU16(host, static_cast<std::uint16_t>(count));
    if (recordBytes > 0) {
        host.insert(host.end(), importBlock.begin() + 12,
                    importBlock.begin() + static_cast<std::ptrdiff_t>(12 + recordBytes));
    }
    return host;
}

}  // namespace conformance
