// `cssfilter demo [IN]`: the main job on the bundled example (or on IN):
// what the reader keeps of the style sheet, the host style records that
// WF_Import makes of it, and the CSS that WF_Export writes back from them.
// Each step is shown as it completes, so a failure shows how far it got.
// The style sheet is read as `import` reads it, and the CSS is written as
// `convert` writes it (`--encoding`).
//
// Without IN the demo reads standard input when that is a pipe or a file
// and brings any bytes, and runs the bundled example otherwise: at a
// terminal, from /dev/null, with standard input closed, or when the pipe
// brings nothing (as where a job runner gives an empty one). "-" reads
// standard input whatever it is.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "cli/check/style_sheet_check.h"
#include "cli/commands/bundled_example.h"
#include "cli/commands/command_options.h"
#include "cli/commands/commands.h"
#include "cli/host/command_failure.h"
#include "cli/host/css_input.h"
#include "cli/host/file_io.h"
#include "cli/host/filter_calls.h"
#include "cli/host/output_encoding.h"
#include "cli/host/plain_text.h"
#include "tools/hostblock/dump_text.h"

namespace cssfilter::cli {
namespace {

void show(const std::string& text) { writeStandardOutput(text.data(), text.size()); }

struct DemoOptions {
    std::string input;  // empty: standard input or the bundled example
    CssEncoding encoding = CssEncoding::Auto;
};

bool standardInputMayHoldText() {
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0) return false;
    return S_ISFIFO(info.st_mode) || S_ISREG(info.st_mode) || S_ISSOCK(info.st_mode);
}

struct DemoInput {
    std::string label;
    Bytes css;
};

DemoInput demoInput(const std::string& input) {
    if (!input.empty()) return DemoInput{inputLabel(input), readInput(input)};
    if (standardInputMayHoldText()) {
        Bytes css = readInput("-");
        if (!css.empty()) return DemoInput{inputLabel("-"), std::move(css)};
    }
    return DemoInput{bundledExample_label(), Bytes(bundledExample().begin(), bundledExample().end())};
}

int runDemo(const DemoOptions& options) {
    const DemoInput chosen = demoInput(options.input);
    const std::string& label = chosen.label;
    const Bytes& css = chosen.css;

    show("cssfilter demo: " + label + " (" + plural(css.size(), "byte", "bytes") +
         ") through the filter and back\n\n== 1. cssfilter check: what the reader keeps\n");
    const CssInput input = cssInputOf(css, options.encoding);
    show(checkStyleSheet(label, input.bytes, options.encoding).report);

    const Bytes block = namingImportCause(input.bytes, [&] { return importCss(input.bytes); });
    const hostblock::DecodedBlock decoded = hostblock::decodeHostData(block);
    show("\n== 2. cssfilter import: WF_Import made " + plural(decoded.styles.size(), "style record", "style records") +
         " in a block of " + plural(block.size(), "byte", "bytes") + "\n\n== 3. cssfilter dump: the records\n");
    show(hostblock::dumpText(decoded));
    if (decoded.error) {
        throw CommandFailure(kExitBadData, "demo: the filter returned malformed records at " +
                                                   std::string(decoded.error->what()));
    }

    const Bytes text = exportToMemory(asExportContainer(block));
    show("\n== 4. cssfilter export: WF_Export wrote " + plural(text.size(), "byte", "bytes") +
         " of CSS back from the records\n");
    const Bytes written = encodedOutput(text, utf8UnlessAnsi(options.encoding));
    writeStandardOutput(written.data(), written.size());
    return 0;
}

}  // namespace

CommandRun defineDemo(CLI::App& command) {
    auto options = std::make_shared<DemoOptions>();
    addInput(command, options->input,
             "another style sheet instead of the bundled example (\"-\" for standard input)");
    addEncoding(command, options->encoding, kReadingEncoding);
    return [options] { return runDemo(*options); };
}

}  // namespace cssfilter::cli
