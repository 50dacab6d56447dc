// conformance_regenerate: writes the expected outputs of the conformance
// cases (tests/fixtures/conformance, or the directory given) from this Linux
// build, and the system colours file that the Windows test host uses.
// Run it by hand after a deliberate change of behaviour and review the diff;
// no test runs it.
//
//   conformance_regenerate [CASES_DIR] [CASE_NAME...]
#include <cstdio>
#include <set>
#include <string>

#include "conformance/conformance_case.h"
#include "conformance/linux_host_services.h"
#include "conformance/transcript.h"
#include "platform/win32.h"

int main(int argc, char** argv) {
    using namespace conformance;
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(CSSFILTER_FIXTURES_DIR) / "conformance";
    const std::set<std::string> only(argv + (argc > 2 ? 2 : argc), argv + argc);

    int failures = 0;
    if (!writeFileText(dir / systemColorsFileName(), formatSystemColors([](int i) { return GetSysColor(i); }))) {
        std::fprintf(stderr, "cannot write %s\n", (dir / systemColorsFileName()).string().c_str());
        ++failures;
    }
    LinuxExportFile file;
    for (const auto& c : loadCases(dir)) {
        if (!only.empty() && only.count(c.name) == 0) continue;
        if (!c.loadError.empty()) {
            std::fprintf(stderr, "%s: %s\n", c.name.c_str(), c.loadError.c_str());
            ++failures;
            continue;
        }
        const CaseOutcome outcome = runCase(linkedFilter(), c, &file);
        for (const auto& fault : faultsOf(outcome)) {
            std::fprintf(stderr, "%s: fault: %s\n", c.name.c_str(), fault.c_str());
            ++failures;
        }
        if (!writeExpected(c, outcome)) {
            std::fprintf(stderr, "%s: cannot write the expected outputs\n", c.name.c_str());
            ++failures;
        }
        std::printf("%s\n", transcriptLine(c.name, outcome).c_str());
    }
    return failures == 0 ? 0 : 1;
}
