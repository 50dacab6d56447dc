// The checks the Windows test host makes on the DLL: how it is loaded and
// called, and the shared conformance cases. Each check prints one line.
#pragma once

#include <windows.h>

#include <string>

namespace winhost {

class Report {
public:
    void pass(const std::string& what);
    void fail(const std::string& what, const std::string& why);
    void pending(const std::string& what, const std::string& why);
    void check(bool ok, const std::string& what, const std::string& why = {});
    int failures() const { return failed_; }
    void summary() const;

private:
    int passed_ = 0;
    int failed_ = 0;
    int pending_ = 0;
};

struct HostOptions {
    std::string dll;    // the DLL to load
    std::string cases;  // the conformance case directory
    std::string corpus;
    std::string out;
};

// The ANSI code page must be Windows-1252, which the expected outputs are
// made for; says so loudly when it is not.
bool ansiCodePageIs1252(Report& report);

// Sets the system colours of the Linux build (system_colors.txt of the case
// directory) so that both builds read the same ones.
bool applyLinuxSystemColors(const std::string& cases, Report& report);

void runChecks(const HostOptions& options, Report& report);

}  // namespace winhost
