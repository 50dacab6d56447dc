// `cssfilter dump [--json] [IN]`: an importer block or an export container
// decoded field by field. Data that stops making sense is decoded up to that
// point; the rest of the output says at which byte and why, and the exit
// status is 1.
#include <cstdio>

#include "cli/commands/commands.h"
#include "cli/host/command_failure.h"
#include "cli/host/dump_json.h"
#include "cli/host/file_io.h"
#include "tools/hostblock/dump_text.h"

namespace cssfilter::cli {

int runDump(const DumpOptions& options) {
    const Bytes data = readInput(options.input);
    const hostblock::DecodedBlock block = hostblock::decodeHostData(data);
    const std::string text = options.json ? dumpJson(block) : hostblock::dumpText(block);
    writeStandardOutput(text.data(), text.size());
    if (block.error) {
        throw CommandFailure(kExitInputOutput,
                             "dump: " + inputLabel(options.input) + ": malformed host data at " + block.error->what());
    }
    return 0;
}

}  // namespace cssfilter::cli
