// What the Windows test host needs from the system besides the DLL: files
// to export into, pages of no-access and read-only memory, the system
// colours, and paths that Wine understands.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "conformance/filter_driver.h"
#include "conformance/pointer_probes.h"

namespace winhost {

using conformance::Bytes;

// A Linux path given on the command line names the same file through Wine's
// drive Z:, which maps the root of the Unix file system.
inline std::string windowsPath(const std::string& path) {
    return !path.empty() && path[0] == '/' ? "Z:" + path : path;
}

class WindowsExportFile : public conformance::ExportFile {
public:
    ~WindowsExportFile() override { contents(); }

    HANDLE open(const Bytes& existing, std::size_t position, bool readOnly) override {
        contents();
        char dir[MAX_PATH];
        char name[MAX_PATH];
        if (GetTempPathA(MAX_PATH, dir) == 0 || GetTempFileNameA(dir, "css", 0, name) == 0) return INVALID_HANDLE_VALUE;
        path_ = name;
        handle_ = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) return fail();
        DWORD written = 0;
        if (!WriteFile(handle_, existing.data(), static_cast<DWORD>(existing.size()), &written, nullptr) ||
            written != existing.size()) {
            return fail();
        }
        if (readOnly) {
            CloseHandle(handle_);
            handle_ = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle_ == INVALID_HANDLE_VALUE) return fail();
        }
        if (SetFilePointer(handle_, static_cast<LONG>(position), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
            return fail();
        }
        return handle_;
    }

    Bytes contents() override {
        Bytes bytes;
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
            if (auto read = conformance::readFileBytes(path_)) bytes = std::move(*read);
        }
        if (!path_.empty()) DeleteFileA(path_.c_str());
        path_.clear();
        return bytes;
    }

private:
    HANDLE fail() {
        contents();
        return INVALID_HANDLE_VALUE;
    }

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::string path_;
};

// Three pages: read-write, no access, read-only. Kept for the process.
inline conformance::ProbeMemory windowsProbeMemory() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const std::size_t page = info.dwPageSize;
    auto* bytes = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 3 * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (bytes == nullptr) return {};
    const std::uint32_t size = 56;
    std::memcpy(bytes + 2 * page, &size, sizeof size);
    DWORD old = 0;
    VirtualProtect(bytes + page, page, PAGE_NOACCESS, &old);
    VirtualProtect(bytes + 2 * page, page, PAGE_READONLY, &old);
    return conformance::ProbeMemory{bytes + page, bytes + 2 * page};
}

// A function of the DLL as a pointer of the exact type the caller gives.
template <typename Function>
Function procAddress(HMODULE module, const char* name) {
    FARPROC address = GetProcAddress(module, name);
    Function function = nullptr;
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof function);
    return function;
}

inline conformance::FilterEntryPoints entryPoints(HMODULE module) {
    using conformance::FilterEntryPoints;
    FilterEntryPoints filter;
    filter.getFilterInfo = procAddress<FilterEntryPoints::GetFilterInfoFunction>(module, "GetFilterInfo");
    filter.importCss = procAddress<FilterEntryPoints::ImportFunction>(module, "WF_Import");
    filter.exportCss = procAddress<FilterEntryPoints::ExportFunction>(module, "WF_Export");
    return filter;
}

}  // namespace winhost
