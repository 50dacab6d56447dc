// cssfilter_linux_reference: writes the transcript of the Linux build (the
// conformance cases, the pointer probes, the corpus), against which the
// Windows DLL's transcript is compared.
//
//   cssfilter_linux_reference --cases DIR [--corpus DIR] --out FILE
#include <cstdio>
#include <fstream>
#include <string>

#include "conformance/linux_host_services.h"
#include "conformance/transcript.h"

int main(int argc, char** argv) {
    std::string cases, corpus, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--cases") cases = argv[i + 1];
        else if (name == "--corpus") corpus = argv[i + 1];
        else if (name == "--out") out = argv[i + 1];
    }
    if (cases.empty() || out.empty()) {
        std::fprintf(stderr, "usage: cssfilter_linux_reference --cases DIR [--corpus DIR] --out FILE\n");
        return 2;
    }
    conformance::LinuxExportFile file;
    const auto lines = conformance::transcript(conformance::linkedFilter(), cases, corpus,
                                               conformance::linuxProbeMemory(), file);
    std::ofstream stream(out, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) stream << line << '\n';
    if (!stream) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%zu lines written to %s\n", lines.size(), out.c_str());
    return 0;
}
