// `cssfilter dump [--json] [IN]`: an importer block or an export container
// decoded field by field. Data that stops making sense is decoded up to that
// point; the rest of the output says at which byte and why, and the exit
// status is 1.
#include <memory>

#include "cli/commands/command_options.h"
#include "cli/commands/commands.h"
#include "cli/host/command_failure.h"
#include "cli/host/dump_json.h"
#include "cli/host/file_io.h"
#include "tools/hostblock/dump_text.h"

namespace cssfilter::cli {
namespace {

struct DumpOptions {
    std::string input = "-";
    bool json = false;
};

int runDump(const DumpOptions& options) {
    const Bytes data = readInput(options.input);
    const hostblock::DecodedBlock block = hostblock::decodeHostData(data);
    const std::string text = options.json ? dumpJson(block) : hostblock::dumpText(block);
    writeStandardOutput(text.data(), text.size());
    if (block.error) {
        throw CommandFailure(kExitBadData,
                             "dump: " + inputLabel(options.input) + ": malformed host data at " + block.error->what());
    }
    return 0;
}

}  // namespace

CommandRun defineDump(CLI::App& command) {
    auto options = std::make_shared<DumpOptions>();
    addInput(command, options->input, "host data");
    addFlag(command, "--json", options->json, "the same as JSON, with the record layout's field names");
    return [options] { return runDump(*options); };
}

}  // namespace cssfilter::cli
