// `cssfilter import [-o OUT] [IN]`: the CSS text, handed to WF_Import as
// `--encoding` says (cli/host/input_encoding.h), and the returned block's used
// bytes written out.
#include "cli/commands/commands.h"
#include "cli/host/css_input.h"
#include "cli/host/file_io.h"
#include "cli/host/filter_calls.h"

namespace cssfilter::cli {

int runImport(const InOut& options) {
    const ImportedBlock block = importCssInput(options.input, options.encoding);
    if (isStandardOutput(options.output)) refuseBinaryOnTerminal("import");
    writeOutput(options.output, block.data(), block.size());
    return 0;
}

}  // namespace cssfilter::cli
