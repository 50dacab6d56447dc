/*
 * Finds a Chromium executable on PATH and runs it headless through the shell, once for each dump
 * or screenshot. Both kinds of run only build their arguments and a name from the page's file
 * name, then hand over to run(), which makes a fresh profile, starts the browser, collects its
 * standard output and deletes the profile. A browser that fails is reported through ok, so callers
 * check that before they use the output.
 */
#include "chromium.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>

namespace cssfilter::preview_test {
namespace {

namespace fs = std::filesystem;

// One argument for /bin/sh, whatever it holds.
std::string shellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string fileUrl(const std::string& path) { return "file://" + fs::absolute(path).string(); }

}  // namespace

std::optional<std::string> findChromium() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Folders come first, names second: chromium-browser in an earlier folder wins over
        // chromium in a later one.
        for (const char* name : {"chromium", "chromium-browser"}) {
            const fs::path candidate = fs::path(folder) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
    }
    return std::nullopt;
}

HeadlessChromium::HeadlessChromium(std::string executable, std::string workDir)
    : executable_(std::move(executable)), workDir_(std::move(workDir)) {
    fs::create_directories(workDir_);
}

BrowserRun HeadlessChromium::dumpDom(const std::string& htmlFile) const {
    // Virtual time lets the page's timers and frames run before the dump.
    return run("--virtual-time-budget=60000 --dump-dom " + shellQuoted(fileUrl(htmlFile)),
               fs::path(htmlFile).stem().string() + "-dump-dom");
}

BrowserRun HeadlessChromium::screenshot(const std::string& htmlFile, const std::string& pngFile, int width,
                                        int height) const {
    return run("--hide-scrollbars --window-size=" + std::to_string(width) + "," + std::to_string(height) +
                   " --screenshot=" + shellQuoted(pngFile) + " " + shellQuoted(fileUrl(htmlFile)),
               fs::path(htmlFile).stem().string() + "-screenshot");
}

BrowserRun HeadlessChromium::run(const std::string& arguments, const std::string& name) const {
    // mkdtemp replaces the six X in place, so they must stand last and the string must be
    // writable.
    std::string profile = (fs::path(workDir_) / ("profile-" + name + "-XXXXXX")).string();
    BrowserRun result;
    if (::mkdtemp(profile.data()) == nullptr) return result;
    result.log = (fs::path(workDir_) / (name + ".log")).string();

    // timeout ends a browser that hangs and exits with a non-zero status, so ok stays false.
    std::string command = "timeout 120 " + shellQuoted(executable_) +
                          " --headless --disable-gpu --no-first-run --disable-background-networking"
                          " --disable-component-update --disable-sync --user-data-dir=" + shellQuoted(profile);
    if (::geteuid() == 0) command += " --no-sandbox";
    // Standard error goes to the log and not into the pipe, where it would mix with the dumped
    // DOM.
    command += " " + arguments + " 2>" + shellQuoted(result.log) + " </dev/null";

    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        // The output is read to its end before pclose, which closes the pipe and would cut off the
        // rest.
        char buffer[65536];
        std::size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, count);
        const int status = ::pclose(pipe);
        result.ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::error_code ignored;
    // With an error code remove_all does not throw, so a profile that cannot be deleted leaves the
    // result of the run as it is.
    fs::remove_all(profile, ignored);
    return result;
}

}  // namespace cssfilter::preview_test
