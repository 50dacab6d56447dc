// A command that SIGINT, SIGTERM or SIGHUP ends while it writes its -o file
// leaves nothing behind: no temporary file, and the old output as it was.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "command_runner.h"

namespace cssfilter_cli_test {
namespace {

// Enough distinct rules that the export, which runs while the temporary
// file exists, takes a good part of a second.
std::string manyRules() {
    std::string css;
    for (int i = 0; i < 30000; ++i) {
        css += ".c" + std::to_string(i) + " { color: #" + std::to_string(100000 + i) +
               "; margin: 1pt 2pt 3pt 4pt; font: italic bold 12pt Arial; border: 1pt solid red; padding: 2pt }\n";
    }
    return css;
}

// Waits until a file whose name begins with `prefix` is made in the folder
// `watch` watches; false after ten seconds without one.
bool awaitFileNamed(int watch, const std::string& prefix) {
    alignas(inotify_event) char events[8192];
    for (;;) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0) return false;
        const ssize_t n = ::read(watch, events, sizeof events);
        if (n <= 0) return false;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len != 0 && std::string(event->name).rfind(prefix, 0) == 0) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    return files;
}

class InterruptedCommand : public CommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedCommand, RemovesItsTemporaryFileAndKeepsTheOldOutput) {
    const int signal = GetParam();
    TempDir inputs;
    writeFile(inputs / "many.css", manyRules());
    TempDir outputs;
    writeFile(outputs / "out.css", "precious");

    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0) << std::strerror(errno);
    ASSERT_GE(::inotify_add_watch(watch, outputs.path().c_str(), IN_CREATE), 0) << std::strerror(errno);
    const pid_t pid =
        startCommand({"convert", "-o", (outputs / "out.css").string(), (inputs / "many.css").string()}, inputs / "log");
    const bool started = awaitFileNamed(watch, ".out.css.cssfilter-");
    ::kill(pid, signal);
    const int status = waitForCommand(pid);
    ::close(watch);

    ASSERT_TRUE(started) << "no temporary file appeared";
    EXPECT_EQ(status, 128 + signal) << readFile(inputs / "log");
    EXPECT_EQ(readFile(outputs / "out.css"), "precious");
    EXPECT_EQ(filesIn(outputs.path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedCommand, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace cssfilter_cli_test
