// Calls of the exports with pointers that a careless host might pass: into
// memory that can't be read, memory that can't be written, a string that
// runs into a guard page, a file that can't be written. The platform
// provides the memory; the results go into the transcript, where the
// Windows DLL (whose checks are the system's) must agree with the Linux
// build (whose checks are its own platform layer's).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "conformance/byte_text.h"
#include "conformance/filter_driver.h"

namespace conformance {

struct ProbeMemory {
    // The first byte of a no-access page that follows a page of ordinary
    // read-write memory.
    std::uint8_t* guardStart = nullptr;
    // A read-only page whose first four bytes hold the number 56.
    std::uint8_t* readOnlyPage = nullptr;
};

// Host data that exports to an empty text: a valid header and a style table
// that holds no styles.
inline Bytes emptyHostBlock() { return exportContainerFor(Bytes{12, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}); }

inline std::string importProbe(const FilterEntryPoints& filter, const char* text, HGLOBAL* out) {
    const std::uint16_t result = filter.importCss(0, 0, text, out, 0, 0);
    return std::to_string(result);
}

// Export of the empty host data. A block handed over through `out` stays
// with the caller.
inline std::string exportProbe(const FilterEntryPoints& filter, HANDLE file, HGLOBAL* out, const void* hostRecord,
                               std::uint32_t* count) {
    HGLOBAL host = newBlock(emptyHostBlock());
    const std::uint16_t result = filter.exportCss(host, file, out, hostRecord, count);
    GlobalFree(host);
    return std::to_string(result);
}

// GetFilterInfo on `info`; reports which of the bytes changed.
inline std::string infoProbe(const FilterEntryPoints& filter, FilterInfo* info, std::size_t watchedBytes) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(info);
    const Bytes before(bytes, bytes + watchedBytes);
    filter.getFilterInfo(info);
    const Bytes after(bytes, bytes + watchedBytes);
    return before == after ? "unchanged" : "changed";
}

inline std::vector<std::string> pointerProbes(const FilterEntryPoints& filter, const ProbeMemory& memory,
                                              ExportFile& file) {
    std::vector<std::string> lines;
    auto line = [&lines](const std::string& name, const std::string& result) {
        lines.push_back("probe " + name + ": " + result);
    };
    auto* readOnlyHandle = reinterpret_cast<HGLOBAL*>(memory.readOnlyPage);
    auto* noAccessHandle = reinterpret_cast<HGLOBAL*>(memory.guardStart);
    HGLOBAL out = nullptr;
    auto freeOut = [&out] {
        if (out != nullptr) GlobalFree(out);
        out = nullptr;
    };

    line("import text in no-access memory", importProbe(filter, reinterpret_cast<const char*>(memory.guardStart), &out));
    freeOut();
    static const char unterminated[] = "p { color: red }";
    char* runsIntoGuard = reinterpret_cast<char*>(memory.guardStart) - (sizeof unterminated - 1);
    std::memcpy(runsIntoGuard, unterminated, sizeof unterminated - 1);
    line("import text running into no-access memory", importProbe(filter, runsIntoGuard, &out));
    freeOut();
    line("import null text", importProbe(filter, nullptr, &out));
    freeOut();
    line("import empty text", importProbe(filter, "", &out));
    freeOut();
    line("import output handle null", importProbe(filter, "p { color: red }", nullptr));
    line("import output handle read-only", importProbe(filter, "p { color: red }", readOnlyHandle));
    line("import output handle in no-access memory", importProbe(filter, "p { color: red }", noAccessHandle));

    line("export null host block", std::to_string(filter.exportCss(nullptr, INVALID_HANDLE_VALUE, &out, nullptr, nullptr)));
    freeOut();
    line("export output handle null", exportProbe(filter, INVALID_HANDLE_VALUE, nullptr, nullptr, nullptr));
    line("export output handle read-only", exportProbe(filter, INVALID_HANDLE_VALUE, readOnlyHandle, nullptr, nullptr));
    line("export output handle in no-access memory",
         exportProbe(filter, INVALID_HANDLE_VALUE, noAccessHandle, nullptr, nullptr));
    line("export byte count read-only",
         exportProbe(filter, INVALID_HANDLE_VALUE, &out, nullptr, reinterpret_cast<std::uint32_t*>(memory.readOnlyPage)));
    freeOut();
    line("export host record partly readable",
         exportProbe(filter, INVALID_HANDLE_VALUE, &out, memory.guardStart - 100, nullptr));
    freeOut();
    HANDLE readOnlyFile = file.open(Bytes{'x'}, 0, true);
    line("export to a read-only file", exportProbe(filter, readOnlyFile, nullptr, nullptr, nullptr));
    file.contents();

    line("info in no-access memory", (filter.getFilterInfo(reinterpret_cast<FilterInfo*>(memory.guardStart)), "returned"));
    line("info read-only", infoProbe(filter, reinterpret_cast<FilterInfo*>(memory.readOnlyPage), 56));
    // 56 bytes asked for where only 20 can be written.
    auto* straddling = reinterpret_cast<FilterInfo*>(memory.guardStart - 20);
    std::memset(straddling, 0, 20);
    const std::uint32_t size = 56;
    std::memcpy(straddling, &size, sizeof size);
    line("info straddling no-access memory", infoProbe(filter, straddling, 20));
    return lines;
}

}  // namespace conformance
