// Headless Chromium for the browser tests: Debian's `chromium`, started for
// each run with the flags a test machine wants (no first-run work, no
// network of its own, no sync) and a fresh profile that is removed after.
// The sandbox is turned off only when running as root, where Chromium
// refuses to start with it.
#pragma once

#include <optional>
#include <string>

namespace cssfilter::preview_test {

// The Chromium executable on PATH, if there is one.
std::optional<std::string> findChromium();

struct BrowserRun {
    bool ok = false;     // exited with status 0
    std::string output;  // standard output
    std::string log;     // where standard error went
};

class HeadlessChromium {
public:
    // `workDir` receives the profiles (removed after each run) and the logs,
    // named after the page, so that tests of different pages can run at once.
    HeadlessChromium(std::string executable, std::string workDir);

    // The DOM of the page in `htmlFile` once it has loaded and its scripts,
    // timers and animation frames have run, as HTML.
    BrowserRun dumpDom(const std::string& htmlFile) const;

    // A screenshot of the first `width` x `height` pixels of the page.
    BrowserRun screenshot(const std::string& htmlFile, const std::string& pngFile, int width, int height) const;

private:
    BrowserRun run(const std::string& arguments, const std::string& name) const;

    std::string executable_;
    std::string workDir_;
};

}  // namespace cssfilter::preview_test
