/*
 * Checks a filter DLL from the side of a Windows host that loads it: its version resource, export
 * names, stack use, conformance cases and what a fresh load does. runChecks takes these in a fixed
 * order, because the last check needs the DLL unloaded. Results go to one shared Report, which
 * prints and counts them, and a failed check mostly doesn't stop those after it. The code page and
 * system colour functions are not called by runChecks; colours have to be set before it, since the
 * DLL samples them as it loads.
 */
#include "host_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cssfilter.h"
#include "conformance/conformance_case.h"
#include "conformance/transcript.h"
#include "stack_balance.h"
#include "windows_services.h"

namespace winhost {

void Report::pass(const std::string& what) {
    ++passed_;
    std::printf("ok       %s\n", what.c_str());
}

void Report::fail(const std::string& what, const std::string& why) {
    ++failed_;
    std::printf("FAILED   %s: %s\n", what.c_str(), why.c_str());
}

// Counted apart from failures; summary prints this count as skipped.
void Report::pending(const std::string& what, const std::string& why) {
    ++pending_;
    std::printf("pending  %s: %s\n", what.c_str(), why.c_str());
}

// The caller builds the reason before the result is known, so its text has to be computable for a
// passing check too. It is printed only on failure.
void Report::check(bool ok, const std::string& what, const std::string& why) {
    if (ok) {
        pass(what);
    } else {
        fail(what, why.empty() ? "check failed" : why);
    }
}

void Report::summary() const { std::printf("%d passed, %d failed, %d skipped\n", passed_, failed_, pending_); }

bool ansiCodePageIs1252(Report& report) {
    const UINT acp = GetACP();
    report.check(acp == 1252, "the ANSI code page is 1252",
                 "it is " + std::to_string(acp) +
                     "; run under a Windows-1252 locale (for Wine: LC_ALL=en_US.UTF-8)");
    return acp == 1252;
}

// Sets the colours from the file that belongs to the cases. They stay set after the return, so
// that a DLL loaded later samples them.
bool applyLinuxSystemColors(const std::string& cases, Report& report) {
    const auto text = conformance::readFileText(conformance::fs::path(cases) / conformance::systemColorsFileName());
    // The decltype names the parser's return type without running it, so an unreadable file gives
    // an empty list, which then fails the count below.
    const auto colors = text ? conformance::parseSystemColors(*text) : decltype(conformance::parseSystemColors("")){};
    std::vector<INT> indexes;
    std::vector<COLORREF> values;
    for (const auto& [index, value] : colors) {
        indexes.push_back(index);
        values.push_back(value);
    }
    // The count is tested first: with too few or too many colours, SetSysColors is not called and
    // the system stays as it was.
    bool ok = colors.size() == conformance::kSystemColorCount &&
              SetSysColors(static_cast<int>(indexes.size()), indexes.data(), values.data());
    // Reads each colour back, so success rests on what the system now reports and not just on the
    // return value of SetSysColors.
    for (const auto& [index, value] : colors) ok = ok && GetSysColor(index) == value;
    report.check(ok, "the system colours are those of the Linux build", "could not set them from " + cases);
    return ok;
}

namespace {

// The value is padded to eight digits, so 0x123456 prints as 0x00123456 and versions and colours
// line up. The cast matches the %lx format.
std::string hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(value));
    return text;
}

// The decorated names a stdcall export would have without the module
// definition file must not be there.
void checkExportNames(HMODULE module, Report& report) {
    for (const char* name : {"GetFilterInfo", "WF_Import", "WF_Export"}) {
        report.check(GetProcAddress(module, name) != nullptr, std::string("export ") + name + " by its plain name");
    }
    // The number after the @ is the size of the arguments in bytes, four for each: six make 24 for
    // WF_Import and five make 20 for WF_Export. The last two names check that neither a Windows
    // function nor the DLL's own entry function is exported.
    for (const char* name : {"GetFilterInfo@4", "_GetFilterInfo@4", "WF_Import@24", "_WF_Import@24", "WF_Export@20",
                             "_WF_Export@20", "GlobalAlloc", "DllMain"}) {
        report.check(GetProcAddress(module, name) == nullptr, std::string("no export named ") + name);
    }
}

// A cdecl function leaves its arguments for the caller to remove, the opposite of the exports. Its
// sum shows that the arguments arrived as well.
extern "C" std::uint32_t __cdecl winhostCdeclControl(std::uint32_t a, std::uint32_t b) { return a + b; }

std::string stackText(const MeasuredCall& call) { return std::to_string(call.stackBytesLeft) + " bytes left"; }

// What one call of an export gave: its result and the bytes of the block it
// returned, to compare the calls made at different stack alignments.
struct CallOutput {
    MeasuredCall call;
    // Stays empty when the call fails or gives no block.
    conformance::Bytes bytes;
};

CallOutput measuredImport(HMODULE module, const std::string& css, std::uint32_t misalignment) {
    const conformance::Bytes text = conformance::terminated(conformance::Bytes(css.begin(), css.end()));
    // Starts as null, so that a call that sets nothing leaves nothing to copy or free.
    HGLOBAL block = nullptr;
    CallOutput output;
    output.call = callMeasured(GetProcAddress(module, "WF_Import"),
                               {1, 2, argument(text.data()), argument(&block), 5, 6}, misalignment);
    // The low 16 bits are read as the result. The bytes are copied out before the block is freed,
    // which is the caller's task.
    if ((output.call.result & 0xffff) == 0 && block != nullptr) {
        output.bytes = conformance::blockContents(block);
        GlobalFree(block);
    }
    return output;
}

// Exports to memory: the invalid handle stands in the place of an output file, and the text comes
// back in out. The host block stays the caller's and is freed after the call, whether it succeeded
// or not.
CallOutput measuredExport(HMODULE module, const conformance::Bytes& hostData, std::uint32_t misalignment) {
    HGLOBAL host = conformance::newBlock(hostData);
    HGLOBAL out = nullptr;
    std::uint32_t count = 0;
    CallOutput output;
    output.call = callMeasured(GetProcAddress(module, "WF_Export"),
                               {argument(host), argument(INVALID_HANDLE_VALUE), argument(&out), 0, argument(&count)},
                               misalignment);
    if (host != nullptr) GlobalFree(host);
    if ((output.call.result & 0xffff) == 0 && out != nullptr) {
        output.bytes = conformance::blockContents(out);
        GlobalFree(out);
    }
    return output;
}

// Every export removes its own arguments from the stack (stdcall), and gives
// the same outputs whether the stack it is called on is aligned to 16 bytes
// or only to 4: a host makes no promise beyond the 4 of the Windows ABI.
void checkCallingConvention(HMODULE module, const std::string& cases, Report& report) {
    // The measurement itself: a cdecl function leaves its two arguments.
    FARPROC control = nullptr;
    auto* controlFunction = &winhostCdeclControl;
    // Copies the pointer's bytes to change its type without a cast between unlike function types.
    std::memcpy(&control, &controlFunction, sizeof control);
    const MeasuredCall cdeclCall = callMeasured(control, {2, 3});
    // Two arguments of four bytes leave 8 bytes, and 2 + 3 gives 5. Without this control, a
    // measurement that reported 0 for every call would let all the stdcall checks below pass.
    report.check(cdeclCall.stackBytesLeft == 8 && cdeclCall.result == 5,
                 "the stack measurement sees a cdecl function leave its arguments", stackText(cdeclCall));

    // The early return for a null block has to remove the arguments just as the full path does.
    const MeasuredCall nullExport = callMeasured(
        GetProcAddress(module, "WF_Export"), {0, argument(INVALID_HANDLE_VALUE), 0, 0, 0});
    report.check(nullExport.stackBytesLeft == 0 && (nullExport.result & 0xffff) == 1,
                 "WF_Export of a null host block removes its five arguments and gives 1",
                 stackText(nullExport) + ", result " + std::to_string(nullExport.result & 0xffff));

    static const std::string css =
        "p.x { margin: 2.54cm 1em; font: italic bold 12pt/1.5 serif; color: rgb(10%, 20%, 30%); "
        "border: 2px double window }\nh1, h2 { text-align: center; list-style: square inside }\n";
    const auto hostCase = conformance::readFileText(conformance::fs::path(cases) /
                                                    "export_paragraph_style_with_every_attribute" / "host_block.hex");
    const auto parsedHost = hostCase ? conformance::parseHex(*hostCase) : std::nullopt;
    // If the case's file is missing or is not valid hex, an empty host block takes its place, so
    // the stack is still measured, on a smaller export.
    const conformance::Bytes hostData = parsedHost ? *parsedHost : conformance::emptyHostBlock();

    // These results at offset 0 are what the loop compares with. The loop starts at 0 again, so it
    // also shows that a repeated call gives the same output.
    const CallOutput importAligned = measuredImport(module, css, 0);
    const CallOutput exportAligned = measuredExport(module, hostData, 0);
    // Four-byte steps reach every position that a stack aligned to 4 can have within 16 bytes.
    for (const std::uint32_t misalignment : {0u, 4u, 8u, 12u}) {
        const std::string at = " (stack lowered by " + std::to_string(misalignment) + " bytes)";

        FilterInfo info{};
        // GetFilterInfo reads the size to decide how much it may write, so it has to be set before
        // the call.
        info.size = sizeof info;
        const MeasuredCall infoCall =
            callMeasured(GetProcAddress(module, "GetFilterInfo"), {argument(&info)}, misalignment);
        report.check(infoCall.stackBytesLeft == 0 && info.lowestVersion == 900 && info.highestVersion == 1800,
                     "GetFilterInfo removes its argument" + at, stackText(infoCall));

        const CallOutput imported = measuredImport(module, css, misalignment);
        report.check(imported.call.stackBytesLeft == 0 && imported.call.result == importAligned.call.result &&
                         imported.bytes == importAligned.bytes,
                     "WF_Import removes its six arguments and gives the same block" + at,
                     stackText(imported.call) + ", result " + std::to_string(imported.call.result & 0xffff));

        const CallOutput exported = measuredExport(module, hostData, misalignment);
        // The result must be 0 as well as the bytes equal: two failed exports would both have
        // empty bytes and compare equal.
        report.check(exported.call.stackBytesLeft == 0 && (exported.call.result & 0xffff) == 0 &&
                         exported.bytes == exportAligned.bytes,
                     "WF_Export removes its five arguments and gives the same text" + at,
                     stackText(exported.call) + ", result " + std::to_string(exported.call.result & 0xffff));
    }
}

// GetFilterInfo writes min(size, 56) bytes of its record, nothing when that
// is below 4 or the pointer is null.
void checkFilterInfo(const conformance::FilterEntryPoints& filter, Report& report) {
    struct Case {
        std::uint32_t size;
        std::size_t written;
    };
    // The numbers are little-endian: 0x84, 3 is 0x0384 = 900 and 0x08, 7 is 0x0708 = 1800, the
    // versions checked above. Bytes not listed are zero.
    static const std::uint8_t record[56] = {56, 0, 0, 0, 0x84, 3, 0, 0, 0x08, 7, 0, 0, 1, 0, 0, 0,
                                            0,  0, 0, 0, 0,    0, 47, 0};
    for (const Case c : {Case{100, 56}, Case{56, 56}, Case{20, 20}, Case{4, 4}, Case{3, 0}, Case{0, 0}}) {
        std::uint8_t bytes[100];
        // The filler makes writes past the promised length visible. For size 20, bytes 20 to 99
        // must still be 0xee.
        std::memset(bytes, 0xee, sizeof bytes);
        std::memcpy(bytes, &c.size, sizeof c.size);
        filter.getFilterInfo(reinterpret_cast<FilterInfo*>(bytes));
        std::uint8_t expected[100];
        std::memset(expected, 0xee, sizeof expected);
        std::memcpy(expected, &c.size, sizeof c.size);
        // For sizes 3 and 0 the expected bytes stay as passed in, with the size field untouched.
        if (c.written > 0) {
            std::memcpy(expected, record, c.written);
            const auto clamped = static_cast<std::uint8_t>(c.written);
            // The record starts with the count of bytes written, not with its full size: 20 for
            // size 20, but 56 for size 100. One byte is enough, as the count is at most 56 and the
            // other three bytes are zero.
            expected[0] = clamped;
        }
        report.check(std::memcmp(bytes, expected, sizeof bytes) == 0,
                     "GetFilterInfo with size " + std::to_string(c.size) + " writes " + std::to_string(c.written) +
                         " bytes");
    }
    // There is no output to compare; returning from the call is the whole check.
    filter.getFilterInfo(nullptr);
    report.pass("GetFilterInfo with a null pointer returns");
}

void checkCases(const conformance::FilterEntryPoints& filter, const std::string& cases, Report& report) {
    const auto all = conformance::loadCases(cases);
    // With an empty list the loop below would report nothing, and a wrong directory would look
    // like success.
    report.check(!all.empty(), "there are conformance cases", "none in " + cases);
    WindowsExportFile file;
    for (const auto& c : all) {
        const auto verdict = conformance::judge(c, conformance::runCase(filter, c, &file));
        std::string why;
        for (const auto& failure : verdict.failures) why += (why.empty() ? "" : "; ") + failure;
        // Failures are tested before pending, so a case that has both counts as failed.
        if (!verdict.failures.empty()) {
            report.fail("case " + c.name, why);
        } else if (verdict.pending) {
            report.pending("case " + c.name, "no expected outputs yet");
        } else {
            report.pass("case " + c.name);
        }
    }
}

// The named-colour table samples GetSysColor when the DLL is loaded: after
// an unload, a changed system colour and a new load, an import of the
// colour's name gives the new value.
void checkColorsSampledAtLoad(const std::string& dll, Report& report) {
    // If the DLL were still loaded, LoadLibrary would only add a reference, and the colours would
    // not be sampled again.
    report.check(GetModuleHandleA("cssfilter.dll") == nullptr, "the DLL is unloaded by FreeLibrary");
    INT index = COLOR_WINDOW;
    const COLORREF before = GetSysColor(index);
    const COLORREF changed = 0x00123456;
    // The colour has to change before the load, as the table takes its value at that moment.
    SetSysColors(1, &index, &changed);
    HMODULE module = LoadLibraryA(dll.c_str());
    if (module == nullptr) {
        report.fail("the DLL loads again", "LoadLibrary failed");
    } else {
        const auto filter = entryPoints(module);
        static const std::string css = "p { color: window }";
        const auto outcome =
            conformance::runImport(filter, conformance::terminated(conformance::Bytes(css.begin(), css.end())));
        if (outcome.result != 0) {
            report.fail("the system colour of a load is imported", "import gives " + std::to_string(outcome.result));
        } else {
            // The first record's text colour (record at 12, colour at 142).
            const std::uint32_t color = conformance::readU32(outcome.block, 12 + 142);
            report.check(color == changed, "the system colour of a load is imported",
                         "text colour " + hex32(color) + ", system colour " + hex32(changed));
        }
        // The entry points in filter are dead after this, so it comes after their last use.
        FreeLibrary(module);
    }
    // Stands outside the branches, so the user's colour comes back even when the load or the
    // import fails.
    SetSysColors(1, &index, &before);
}

// Windows' own reader of version resources, which the file's properties
// use, finds the version of cssfilter.h in numbers and in text, the
// product and the licence notice.
void checkVersionResource(const std::string& dll, Report& report) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(dll.c_str(), &ignored);
    if (size == 0) {
        report.fail("the DLL has a version resource", "GetFileVersionInfoSize: error " + std::to_string(GetLastError()));
        return;
    }
    // VerQueryValue gives pointers into this buffer, so it has to outlive every use of value.
    std::vector<std::uint8_t> info(size);
    if (GetFileVersionInfoA(dll.c_str(), 0, size, info.data()) == 0) {
        report.fail("the DLL's version resource is read", "GetFileVersionInfo: error " + std::to_string(GetLastError()));
        return;
    }
    void* value = nullptr;
    UINT length = 0;
    // MAKELONG takes the low half first. A version 1.2.3 gives 0x00010002 here and 0x00030000
    // below, where the fourth number is always 0.
    const DWORD versionHigh = MAKELONG(CSSFILTER_VERSION_MINOR, CSSFILTER_VERSION_MAJOR);
    const DWORD versionLow = MAKELONG(0, CSSFILTER_VERSION_PATCH);
    if (VerQueryValueA(info.data(), "\\", &value, &length) == 0 || length < sizeof(VS_FIXEDFILEINFO)) {
        report.fail("the version resource has its fixed part", "VerQueryValue of \\ failed");
    } else {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        report.check(fixed->dwFileVersionMS == versionHigh && fixed->dwFileVersionLS == versionLow &&
                         fixed->dwProductVersionMS == versionHigh && fixed->dwProductVersionLS == versionLow,
                     "the version resource's file and product version are " CSSFILTER_VERSION_STRING ".0",
                     "file version " + hex32(fixed->dwFileVersionMS) + " " + hex32(fixed->dwFileVersionLS));
    }
    struct Text {
        const char* name;
        std::string expected;
    };
    for (const Text& text : {Text{"FileVersion", CSSFILTER_VERSION_STRING}, Text{"ProductVersion", CSSFILTER_VERSION_STRING},
                             Text{"ProductName", "cssfilter"}, Text{"CompanyName", "the cssfilter developers"},
                             Text{"LegalCopyright", "Copyright (c) 2026 the cssfilter developers. Released under the MIT License."}}) {
        // The block's name is a language and a code page in hex: 0409 is US English and 04B0 is
        // 1200, Unicode.
        const std::string path = std::string("\\StringFileInfo\\040904B0\\") + text.name;
        // An entry of length 0 counts as missing, so got is empty and the check fails.
        const bool found = VerQueryValueA(info.data(), path.c_str(), &value, &length) != 0 && length > 0;
        const std::string got = found ? std::string(static_cast<const char*>(value)) : std::string();
        report.check(got == text.expected, std::string("the version resource's ") + text.name + " is \"" + text.expected + "\"",
                     found ? "it is \"" + got + "\"" : "there is none");
    }
}

}  // namespace

// The version resource is read from the file, so it is checked even when the DLL can't be loaded.
// A failed load ends the run, as the other checks need the module.
void runChecks(const HostOptions& options, Report& report) {
    checkVersionResource(options.dll, report);
    HMODULE module = LoadLibraryA(options.dll.c_str());
    if (module == nullptr) {
        report.fail("LoadLibrary of " + options.dll, "error " + std::to_string(GetLastError()));
        return;
    }
    report.pass("LoadLibrary of " + options.dll);
    checkExportNames(module, report);
    checkCallingConvention(module, options.cases, report);
    const auto filter = entryPoints(module);
    // A missing entry point has already been reported by checkExportNames, so the calls through
    // these pointers are just left out.
    if (filter.getFilterInfo != nullptr && filter.importCss != nullptr && filter.exportCss != nullptr) {
        checkFilterInfo(filter, report);
        checkCases(filter, options.cases, report);
    }
    // Releases the reference taken above, which has to be the last one: the next check expects the
    // DLL to be gone.
    report.check(FreeLibrary(module) != 0, "FreeLibrary");
    checkColorsSampledAtLoad(options.dll, report);
}

}  // namespace winhost
