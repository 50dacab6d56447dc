// `cssfilter export [-o OUT] [IN]`: host data (an export container, or an
// importer block that is wrapped into one first) through WF_Export, the CSS
// written as cli/host/css_output.h says: UTF-8, UTF-16 or the filter's own
// bytes (`--encoding`), the refused styles left out on request.
#include <memory>

#include "cli/commands/command_options.h"
#include "cli/commands/commands.h"
#include "cli/host/css_output.h"
#include "cli/host/file_io.h"
#include "cli/host/filter_calls.h"

namespace cssfilter::cli {
namespace {

int runExport(const InOut& options) {
    const Bytes hostData = readInput(options.input);
    exportCss(HostBlock(asExportContainer(hostData)), options.output, options.encoding, options.skipRefused);
    return 0;
}

}  // namespace

CommandRun defineExport(CLI::App& command) {
    auto options = std::make_shared<InOut>();
    addInput(command, options->input, "an export container, or an importer block (wrapped into a container first)");
    addOutput(command, options->output, "the CSS text, written through a file handle");
    addEncoding(command, options->encoding,
                "how the CSS text is written: auto or utf-8 (UTF-8), utf-16 (UTF-16LE with a byte-order mark), "
                "or ansi (the filter's bytes in the ANSI code page)");
    addSkipRefused(command, options->skipRefused);
    return [options] { return runExport(*options); };
}

}  // namespace cssfilter::cli
