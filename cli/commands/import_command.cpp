// `cssfilter import [-o OUT] [IN]`: the CSS text, handed to WF_Import as
// `--encoding` says (cli/host/input_encoding.h), and the returned block's
// used bytes written out.
#include <memory>

#include "cli/commands/command_options.h"
#include "cli/commands/commands.h"
#include "cli/commands/lowered_css.h"
#include "cli/host/css_input.h"
#include "cli/host/file_io.h"
#include "cli/host/filter_calls.h"

namespace cssfilter::cli {
namespace {

int runImport(const InOut& options, const LowerOptions& lowering) {
    const ImportedBlock block = importCssInputFor(options.input, options.encoding, lowering);
    if (isStandardOutput(options.output)) refuseBinaryOnTerminal("import");
    writeOutput(options.output, block.data(), block.size());
    return 0;
}

}  // namespace

CommandRun defineImport(CLI::App& command) {
    auto options = std::make_shared<InOut>();
    addInput(command, options->input, "CSS text: narrow, UTF-8 or UTF-16");
    addOutput(command, options->output, "the importer block (binary; not written to a terminal)");
    addEncoding(command, options->encoding, kReadingEncoding);
    auto lowering = std::make_shared<LowerOptions>();
    addLowerOptions(command, *lowering, true);
    return [options, lowering] { return runImport(*options, *lowering); };
}

}  // namespace cssfilter::cli
