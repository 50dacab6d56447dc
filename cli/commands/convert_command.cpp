// `cssfilter convert [-o OUT] [IN]`: the CSS text through WF_Import, the
// importer block wrapped into an export container in place, and that
// through WF_Export, written as `export` writes it: UTF-8, or the filter's
// own bytes with `--encoding ansi`.
#include <memory>

#include "cli/commands/command_options.h"
#include "cli/commands/commands.h"
#include "cli/commands/lowered_css.h"
#include "cli/host/css_input.h"
#include "cli/host/css_output.h"
#include "cli/host/filter_calls.h"
#include "cli/host/output_encoding.h"

namespace cssfilter::cli {
namespace {

int runConvert(const InOut& options, const LowerOptions& lowering) {
    const HostBlock container =
        asExportContainer(importCssInputFor(options.input, options.encoding, lowering));
    exportCss(container, options.output, utf8UnlessAnsi(options.encoding), options.skipRefused);
    return 0;
}

}  // namespace

CommandRun defineConvert(CLI::App& command) {
    auto options = std::make_shared<InOut>();
    addInput(command, options->input, "CSS text");
    addOutput(command, options->output, "the CSS text that the host's styles give back (UTF-8)");
    addEncoding(command, options->encoding,
                "how the CSS text is read (as for import); ansi also writes the filter's bytes instead of UTF-8");
    addSkipRefused(command, options->skipRefused);
    auto lowering = std::make_shared<LowerOptions>();
    addLowerOptions(command, *lowering, true);
    return [options, lowering] { return runConvert(*options, *lowering); };
}

}  // namespace cssfilter::cli
