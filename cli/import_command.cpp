// `cssfilter import [-o OUT] [IN]`: the CSS text, handed to WF_Import as
// `--encoding` says (cli/input_encoding.h), and the returned block's used
// bytes written out.
#include "cli/commands.h"
#include "cli/css_input.h"
#include "cli/file_io.h"
#include "cli/filter_calls.h"

namespace cssfilter::cli {

int runImport(const InOut& options) {
    const ImportedBlock block = importCssInput(options.input, options.encoding);
    if (isStandardOutput(options.output)) refuseBinaryOnTerminal("import");
    writeOutput(options.output, block.data(), block.size());
    return 0;
}

}  // namespace cssfilter::cli
