// `cssfilter check [IN]`: every piece of a style sheet that the reader
// drops, every style name that export will refuse, and a zero byte that
// cuts the text short, as "IN:LINE:COLUMN: reason: what and why", then one
// summary line of what was kept and dropped. The text is read as `import`
// reads it (`--encoding`). A text that WF_Import would refuse ends the
// command with the code the import would return.
#include <memory>
#include <optional>

#include "cli/check/lowering_report.h"
#include "cli/check/style_sheet_check.h"
#include "cli/commands/command_options.h"
#include "cli/commands/commands.h"
#include "cli/commands/lowered_css.h"
#include "cli/host/command_failure.h"
#include "cli/host/css_input.h"
#include "cli/host/file_io.h"

namespace cssfilter::cli {
namespace {

struct CheckOptions {
    std::string input = "-";
    CssEncoding encoding = CssEncoding::Auto;
    LowerOptions lowering;
};

int runCheck(const CheckOptions& options) {
    std::string label = inputLabel(options.input);
    std::optional<CssInput> lowered;
    if (options.lowering.enabled) {
        LoweredCss lowering =
            lowerCssFileForFilter(options.input, options.encoding, options.lowering, DroppedPieces::Listed);
        const std::string report = loweringReport(label, lowering.lowering);
        writeStandardOutput(report.data(), report.size());
        lowered = std::move(lowering.input);
        label = loweredLabel(label);
    }
    const CssInput css = lowered ? std::move(*lowered) : readCssInput(options.input, options.encoding);
    const StyleSheetCheck check = checkStyleSheet(label, css.bytes, options.encoding);
    writeStandardOutput(check.report.data(), check.report.size());
    if (check.importError) {
        throw CommandFailure(static_cast<int>(*check.importError),
                             "check: " + label + ": " + check.why + " (import fails with error " +
                                 std::to_string(*check.importError) + ")");
    }
    return 0;
}

}  // namespace

CommandRun defineCheck(CLI::App& command) {
    auto options = std::make_shared<CheckOptions>();
    addInput(command, options->input, "CSS text");
    addEncoding(command, options->encoding, kReadingEncoding);
    addLowerOptions(command, options->lowering, true);
    return [options] { return runCheck(*options); };
}

}  // namespace cssfilter::cli
