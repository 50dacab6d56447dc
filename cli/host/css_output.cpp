/*
 * Writes the CSS text of a container to the chosen output. If asked, it first cuts the refused
 * styles out of the container in place; the export then runs through a temporary file's descriptor
 * or through memory, and the text is re-encoded before it goes out. A conversion failure on either
 * path ends in one handler, which searches the container again for the style to name.
 */
#include "cli/host/css_output.h"

#include <cstdio>
#include <vector>

#include "cli/host/command_failure.h"
#include "cli/host/file_io.h"
#include "cli/host/output_encoding.h"
#include "cli/host/refused_styles.h"
#include "platform/win32.h"

namespace cssfilter::cli {
namespace {

constexpr unsigned kOutputFailed = 5;
constexpr unsigned kStyleNameNotSelector = 11;

// The container's bytes, locked for as long as this object lives.
class LockedContainer {
public:
    // The handle is declared before the pointer, so it is set before GlobalLock uses it. When this
    // throws, the destructor does not run, so no unlock is made without a lock.
    explicit LockedContainer(const HostBlock& container)
        : handle_(container.handle()), data_(static_cast<std::uint8_t*>(GlobalLock(handle_))) {
        if (data_ == nullptr) throw CommandFailure(kExitOutOfMemory, "cannot lock the host data block");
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
        // One lock spans both the search and the cut, and ends before the messages are written
        // from the list alone.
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
    // The search may find nothing although the filter gave 11; the first failure then stands.
    if (refused.empty()) throw failure;
    const RefusedStyle& first = refused.front();
    failConversion(Direction::Export, failure.code(),
                   "the name of " + styleLabel(first) + ", " + refusalReason(first) +
                       " (--skip-refused leaves such styles out)");
}

// WF_Export into the file; a failure to cut or write it (5) says which file
// and the reason the platform's file calls saw.
void exportThroughFile(const HostBlock& container, const ReplacingFile& file, const std::string& output) {
    // Clears what earlier calls left, so that a nonzero value after a failure dates from this
    // export. Zero then gives the message without a reason.
    SetLastError(0);
    try {
        exportToFile(container, file.descriptor());
    } catch (const ConversionFailure& failure) {
        if (failure.code() != kOutputFailed) throw;
        const auto reason = static_cast<int>(GetLastError());
        failConversion(Direction::Export, failure.code(),
                       reason != 0 ? fileFailureText("write", output, reason) : "cannot write '" + output + "'");
    }
}

void writeExport(const HostBlock& container, const std::string& output, CssEncoding encoding) {
    if (!isStandardOutput(output) && isReplaceableFile(output)) {
        ReplacingFile file(output);
        exportThroughFile(container, file, output);
        // The filter wrote straight to the descriptor, so its text is read back here, and written
        // a second time only if the encoding changes its bytes. The commit comes last: a throw
        // before it leaves the old file in place.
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
