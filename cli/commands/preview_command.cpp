// `cssfilter preview [-o OUT] [--max-styles N] [--lower ...] [IN]`: the CSS
// text through the import, each style through the export, and one HTML page
// that shows both sides. A failure (the import's, or reading and writing)
// goes up as a CommandFailure, as in the other commands; nothing is written
// then.
//
// `--encoding` decides how the CSS is read, as for `import`; the page and
// the CSS shown in it are UTF-8 in any case. The page is written while the
// styles are worked out, one at a time; a run longer than a second shows
// how far it has come on standard error, when that is a terminal.
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

struct PreviewOptions {
    InOut inOut;
    LowerOptions lowering;
    std::size_t maxStyles = 0;  // 0: all
};

// "cssfilter preview: 1200 of 3300 styles" on one line of a terminal,
// redrawn at most ten times a second, from the first second on.
class TerminalProgress {
public:
    TerminalProgress() : start_(Clock::now()), shown_(start_), terminal_(::isatty(STDERR_FILENO) == 1) {}
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
    ~TerminalProgress() {
        if (drawn_) std::fputs("\n", stderr);
    }

    void operator()(std::size_t done, std::size_t total) {
        if (!terminal_) return;
        const Clock::time_point now = Clock::now();
        if (now - start_ < std::chrono::seconds(1)) return;
        if (drawn_ && done != total && now - shown_ < std::chrono::milliseconds(100)) return;
        shown_ = now;
        drawn_ = true;
        std::fprintf(stderr, "\rcssfilter preview: %zu of %zu styles", done, total);
        std::fflush(stderr);
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
    Clock::time_point shown_;
    bool terminal_;
    bool drawn_ = false;
};

int runPreview(const PreviewOptions& options) {
    CssInput css = readCssInputFor(options.inOut.input, options.inOut.encoding, options.lowering);
    ImportedCss imported = namingImportCause(css.bytes, [&] { return importForPreview(css.bytes); });
    // From here on the text the filter read is all the preview needs.
    css.bytes = Bytes();

    TerminalProgress progress;
    PreviewLimits limits;
    limits.maxStyles = options.maxStyles;
    limits.progress = [&progress](std::size_t done, std::size_t total) { progress(done, total); };
    PreviewPage writer(inputLabel(options.inOut.input), options.maxStyles);
    walkPreview(std::move(imported.narrow), imported.block, limits, writer);
    const std::string page = writer.page();
    writeOutput(options.inOut.output, page.data(), page.size());
    return 0;
}

}  // namespace

CommandRun definePreview(CLI::App& command) {
    auto options = std::make_shared<PreviewOptions>();
    addInput(command, options->inOut.input, "CSS text");
    addOutput(command, options->inOut.output, "the HTML page");
    addEncoding(command, options->inOut.encoding, kReadingEncoding);
    addCount(command, "--max-styles", options->maxStyles,
             "show only the first N styles (the page says so); all by default");
    addLowerOptions(command, options->lowering, true);
    return [options] { return runPreview(*options); };
}

}  // namespace cssfilter::cli
