// `cssfilter lower [IN] [-o OUT] [--media print|screen] [--page-width
// LENGTH] [--root-font-size LENGTH]`: a modern style sheet lowered into the
// CSS that the filter reads (lower/), written as UTF-8. What the lowering
// leaves out, `cssfilter check --lower` lists.
#include <memory>

#include "cli/commands/command_options.h"
#include "cli/commands/commands.h"
#include "cli/commands/lower_options.h"
#include "cli/commands/lowered_css.h"
#include "cli/host/file_io.h"

namespace cssfilter::cli {
namespace {

int runLower(const InOut& io, const LowerOptions& options) {
    const std::string css = lowerCssFile(io.input, io.encoding, options, DroppedPieces::Unlisted).css;
    writeOutput(io.output, css.data(), css.size());
    return 0;
}

}  // namespace

CommandRun defineLower(CLI::App& command) {
    auto io = std::make_shared<InOut>();
    auto options = std::make_shared<LowerOptions>();
    addInput(command, io->input, "modern CSS text");
    addOutput(command, io->output, "the lowered CSS text (UTF-8)");
    addEncoding(command, io->encoding, kReadingEncoding);
    addLowerOptions(command, *options, false);
    return [io, options] { return runLower(*io, *options); };
}

}  // namespace cssfilter::cli
