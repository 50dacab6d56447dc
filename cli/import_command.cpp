// `cssfilter import [-o OUT] [IN]`: the CSS text, passed to WF_Import as the
// bytes it is (narrow, or UTF-16 with a byte-order mark), and the returned
// block's used bytes written out.
#include "cli/commands.h"
#include "cli/file_io.h"
#include "cli/filter_calls.h"

namespace cssfilter::cli {

int runImport(const InOut& options) {
    const ImportedBlock block = importCssInput(options.input);
    if (isStandardOutput(options.output)) refuseBinaryOnTerminal("import");
    writeOutput(options.output, block.data(), block.size());
    return 0;
}

}  // namespace cssfilter::cli
