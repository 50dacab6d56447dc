// `cssfilter demo [IN]`: the main job on the bundled example (or on IN):
// what the reader keeps of the style sheet, the host style records that
// WF_Import makes of it, and the CSS that WF_Export writes back from them.
// Each step is shown as it completes, so a failure shows how far it got.
// The style sheet is read as `import` reads it, and the CSS is written as
// `convert` writes it (`--encoding`).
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
    std::string input;  // empty: the bundled example
    CssEncoding encoding = CssEncoding::Auto;
};

int runDemo(const DemoOptions& options) {
    std::string label = bundledExample_label();
    Bytes css(bundledExample().begin(), bundledExample().end());
    if (!options.input.empty()) {
        label = inputLabel(options.input);
        css = readInput(options.input);
    }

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
        throw CommandFailure(kExitInputOutput, "demo: the filter returned malformed records at " +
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
    addInput(command, options->input, "another style sheet instead of the bundled example");
    addEncoding(command, options->encoding, kReadingEncoding);
    return [options] { return runDemo(*options); };
}

}  // namespace cssfilter::cli
