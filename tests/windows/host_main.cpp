// cssfilter_host: the Windows test host. It loads cssfilter.dll with
// LoadLibrary and calls it through GetProcAddress, as the word processor
// does.
//
//   cssfilter_host checks --cases DIR [--dll PATH]
//       checks of loading, exports, calling convention and GetFilterInfo,
//       then the conformance cases of DIR against their expected outputs;
//   cssfilter_host transcript --cases DIR [--corpus DIR] --out FILE [--dll PATH]
//       writes the transcript of the cases, the pointer probes and the
//       corpus (see conformance/transcript.h), to be compared with the
//       Linux build's.
//
// Both first check that the ANSI code page is 1252 and set the system
// colours of the Linux build (system_colors.txt in the case directory).
// Paths may be given as Linux paths; they are reached through Wine's Z:.
// The DLL defaults to cssfilter.dll beside the host.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "conformance/transcript.h"
#include "host_checks.h"
#include "windows_services.h"

namespace {

std::string defaultDll() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    const std::size_t slash = dir.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : dir.substr(0, slash + 1)) + "cssfilter.dll";
}

bool parseOptions(int argc, char** argv, winhost::HostOptions& options) {
    options.dll = defaultDll();
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = winhost::windowsPath(argv[i + 1]);
        if (name == "--dll") {
            options.dll = value;
        } else if (name == "--cases") {
            options.cases = value;
        } else if (name == "--corpus") {
            options.corpus = value;
        } else if (name == "--out") {
            options.out = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 0 && !options.cases.empty();
}

int writeTranscript(const winhost::HostOptions& options, winhost::Report& report) {
    HMODULE module = LoadLibraryA(options.dll.c_str());
    if (module == nullptr) {
        report.fail("LoadLibrary of " + options.dll, "error " + std::to_string(GetLastError()));
        return 1;
    }
    const auto filter = winhost::entryPoints(module);
    if (filter.getFilterInfo == nullptr || filter.importCss == nullptr || filter.exportCss == nullptr) {
        report.fail("the three exports", "GetProcAddress failed");
        return 1;
    }
    winhost::WindowsExportFile file;
    const auto lines = conformance::transcript(filter, options.cases, options.corpus, winhost::windowsProbeMemory(), file);
    FreeLibrary(module);
    std::ofstream out(options.out, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
    report.check(static_cast<bool>(out), "transcript of " + std::to_string(lines.size()) + " lines written to " + options.out);
    return report.failures() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    winhost::HostOptions options;
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode != "checks" && mode != "transcript") || !parseOptions(argc, argv, options) ||
        (mode == "transcript" && options.out.empty())) {
        std::fprintf(stderr,
                     "usage: cssfilter_host checks --cases DIR [--dll PATH]\n"
                     "       cssfilter_host transcript --cases DIR [--corpus DIR] --out FILE [--dll PATH]\n");
        return 2;
    }
    winhost::Report report;
    if (!winhost::ansiCodePageIs1252(report) || !winhost::applyLinuxSystemColors(options.cases, report)) {
        report.summary();
        return 1;
    }
    if (mode == "transcript") return writeTranscript(options, report);
    winhost::runChecks(options, report);
    report.summary();
    return report.failures() == 0 ? 0 : 1;
}
