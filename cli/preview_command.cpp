// `cssfilter preview [-o OUT] [IN]`: the CSS text through the import, each
// style through the export, and one HTML page that shows both sides. A
// failure (the import's, or reading and writing) goes up as a
// CommandFailure, as in the other commands; nothing is written then.
#include "cli/preview_command.h"

#include "cli/file_io.h"
#include "cli/preview_model.h"
#include "cli/preview_page.h"

namespace cssfilter::cli {

int runPreview(const PreviewOptions& options) {
    const Bytes css = readInput(options.input);
    const PreviewReport report = previewOfCss(inputLabel(options.input), css);
    const std::string page = renderPreviewPage(report);
    writeOutput(options.output, Bytes(page.begin(), page.end()));
    return 0;
}

}  // namespace cssfilter::cli
