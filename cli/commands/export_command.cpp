// `cssfilter export [-o OUT] [IN]` and `cssfilter convert [-o OUT] [IN]`.
//
// Both end in WF_Export. With -o naming a regular file (or a new one) the
// filter writes through a file handle: the text goes to a temporary file
// next to OUT, which replaces OUT only when the export succeeded. Standard
// output, and an OUT that is a device or a pipe (which cannot be cut at a
// position, as the file path requires), get the text through memory output.
//
// The filter's text is in the ANSI code page; it is written as UTF-8 (or,
// for `export --encoding utf-16`, UTF-16) unless `--encoding ansi` asks for
// the filter's bytes. An export that fails with 11 names the first style
// it refuses; `--skip-refused` leaves every such style out of the host data
// first, and tells each on standard error.
#include <cstdio>

#include "cli/commands/commands.h"
#include "cli/host/command_failure.h"
#include "cli/host/css_input.h"
#include "cli/host/file_io.h"
#include "cli/host/filter_calls.h"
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

void exportContainer(const HostBlock& container, const InOut& options, CssEncoding encoding) {
    if (options.skipRefused) leaveOutRefusedStyles(container);
    try {
        writeExport(container, options.output, encoding);
    } catch (const ConversionFailure& failure) {
        failNamingStyle(failure, container);
    }
}

}  // namespace

int runExport(const InOut& options) {
    const Bytes hostData = readInput(options.input);
    exportContainer(HostBlock(asExportContainer(hostData)), options, options.encoding);
    return 0;
}

int runConvert(const InOut& options) {
    const HostBlock container = asExportContainer(importCssInput(options.input, options.encoding));
    exportContainer(container, options, utf8UnlessAnsi(options.encoding));
    return 0;
}

}  // namespace cssfilter::cli
