// `cssfilter export [-o OUT] [IN]` and `cssfilter convert [-o OUT] [IN]`.
//
// Both end in WF_Export. With -o naming a regular file (or a new one) the
// filter writes through a file handle: the text goes to a temporary file
// next to OUT, which replaces OUT only when the export succeeded. Standard
// output, and an OUT that is a device or a pipe (which cannot be cut at a
// position, as the file path requires), get the text through memory output.
#include "cli/commands.h"
#include "cli/file_io.h"
#include "cli/filter_calls.h"

namespace cssfilter::cli {
namespace {

void exportContainer(const HostBlock& container, const std::string& output) {
    if (!isStandardOutput(output) && isReplaceableFile(output)) {
        ReplacingFile file(output);
        exportToFile(container, file.descriptor());
        file.commit();
        return;
    }
    writeOutput(output, exportToMemory(container));
}

}  // namespace

int runExport(const InOut& options) {
    const Bytes hostData = readInput(options.input);
    exportContainer(HostBlock(asExportContainer(hostData)), options.output);
    return 0;
}

int runConvert(const InOut& options) {
    const HostBlock container = asExportContainer(importCssInput(options.input));
    exportContainer(container, options.output);
    return 0;
}

}  // namespace cssfilter::cli
