// `cssfilter preview [-o OUT] [IN]`: the CSS text through the import, each
// style through the export, and one HTML page that shows both sides. A
// failure (the import's, or reading and writing) goes up as a
// CommandFailure, as in the other commands; nothing is written then.
//
// `--encoding` decides how the CSS is read, as for `import`; the page and
// the CSS shown in it are UTF-8 in any case.
#include "cli/commands/preview_command.h"

#include "cli/host/css_input.h"
#include "cli/host/file_io.h"
#include "cli/preview/model.h"
#include "cli/preview/page.h"

namespace cssfilter::cli {

int runPreview(const PreviewOptions& options) {
    const CssInput css = readCssInput(options.input, options.encoding);
    const PreviewReport report =
        namingImportCause(css.bytes, [&] { return previewOfCss(inputLabel(options.input), css.bytes); });
    const std::string page = renderPreviewPage(report);
    writeOutput(options.output, Bytes(page.begin(), page.end()));
    return 0;
}

}  // namespace cssfilter::cli
