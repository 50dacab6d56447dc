#include "cli/host/css_output.h"

#include <cstdio>
#include <vector>

#include "cli/host/command_failure.h"
#include "cli/host/file_io.h"
#include "cli/host/output_encoding.h"
#include "cli/host/refused_styles.h"

namespace cssfilter::cli {
namespace {

constexpr unsigned kStyleNameNotSelector = 11;

// The container's bytes, locked for as long as this object lives.
class LockedContainer {
public:
    explicit LockedContainer(const HostBlock& container)
        : handle_(container.handle()), data_(static_cast<std::uint8_t*>(GlobalLock(handle_))) {
        if (data_ == nullptr) throw CommandFailure(kExitInputOutput, "cannot lock the host data block");
        size_ = container.size();
    }
    LockedContainer(const LockedContainer&) = delete;
    LockedContainer& operator=(const LockedContainer&) = delete;
    ~LockedContainer() { GlobalUnlock(handle_); }
    MutableBytes bytes() const { return MutableBytes(data_, size_); }

private:
    HGLOBAL handle_;
    std::uint8_t* data_;
    std::size_t size_ = 0;
};

void leaveOutRefusedStyles(const HostBlock& container) {
    std::vector<RefusedStyle> refused;
    {
        const LockedContainer locked(container);
        refused = refusedStyles(locked.bytes());
        leaveOut(locked.bytes(), refused);
    }
    for (const RefusedStyle& style : refused) {
        const std::string line =
            "cssfilter: left out " + styleLabel(style) + ": its name " + refusalReason(style) + ", which export refuses\n";
        std::fputs(line.c_str(), stderr);
    }
}

// A failed export; one that failed with 11 names the style.
[[noreturn]] void failNamingStyle(const ConversionFailure& failure, const HostBlock& container) {
    if (failure.code() != kStyleNameNotSelector) throw failure;
    std::vector<RefusedStyle> refused;
    {
        const LockedContainer locked(container);
        refused = refusedStyles(locked.bytes());
    }
    if (refused.empty()) throw failure;
    const RefusedStyle& first = refused.front();
    failConversion(Direction::Export, failure.code(),
                   "the name of " + styleLabel(first) + ", " + refusalReason(first) +
                       " (--skip-refused leaves such styles out)");
}

void writeExport(const HostBlock& container, const std::string& output, CssEncoding encoding) {
    if (!isStandardOutput(output) && isReplaceableFile(output)) {
        ReplacingFile file(output);
        exportToFile(container, file.descriptor());
        const Bytes written = file.contents();
        if (changesBytes(written, encoding)) file.replaceContents(encodedOutput(written, encoding));
        file.commit();
        return;
    }
    writeOutput(output, encodedOutput(exportToMemory(container), encoding));
}


}  // namespace

void exportCss(const HostBlock& container, const std::string& output, CssEncoding encoding, bool skipRefused) {
    if (skipRefused) leaveOutRefusedStyles(container);
    try {
        writeExport(container, output, encoding);
    } catch (const ConversionFailure& failure) {
        failNamingStyle(failure, container);
    }
}

}  // namespace cssfilter::cli
