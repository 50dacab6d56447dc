// `cssfilter preview [-o OUT] [IN]`: the CSS text through the import, each
// style through the export, and one HTML page that shows both sides. A
// failure (the import's, or reading and writing) goes up as a
// CommandFailure, as in the other commands; nothing is written then.
//
// `--encoding` decides how the CSS is read, as for `import`; the page and
// the CSS shown in it are UTF-8 in any case.
#include <memory>

#include "cli/commands/command_options.h"
#include "cli/commands/commands.h"
#include "cli/commands/lowered_css.h"
#include "cli/host/css_input.h"
#include "cli/host/file_io.h"
#include "cli/preview/model.h"
#include "cli/preview/page.h"

namespace cssfilter::cli {
namespace {

int runPreview(const InOut& options, const LowerOptions& lowering) {
    const CssInput css = readCssInputFor(options.input, options.encoding, lowering);
    const PreviewReport report =
        namingImportCause(css.bytes, [&] { return previewOfCss(inputLabel(options.input), css.bytes); });
    const std::string page = renderPreviewPage(report);
    writeOutput(options.output, Bytes(page.begin(), page.end()));
    return 0;
}

}  // namespace

CommandRun definePreview(CLI::App& command) {
    auto options = std::make_shared<InOut>();
    addInput(command, options->input, "CSS text");
    addOutput(command, options->output, "the HTML page");
    addEncoding(command, options->encoding, kReadingEncoding);
    auto lowering = std::make_shared<LowerOptions>();
    addLowerOptions(command, *lowering, true);
    return [options, lowering] { return runPreview(*options, *lowering); };
}

}  // namespace cssfilter::cli
