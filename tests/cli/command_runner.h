// Runs the built cssfilter program as a user would: arguments, bytes on
// standard input, and everything it writes to standard output and standard
// error, with its exit status.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cssfilter_cli_test {

struct CommandResult {
    int status = -1;  // the exit status; 128 + n when killed by signal n
    std::string out;
    std::string err;
};

// The program under test (CSSFILTER_CLI_PATH); empty when the build has
// no command.
std::filesystem::path programPath();

// Runs the program with `args`, feeding `input` to its standard input
// (which is then closed). The working directory is `workDir` when given.
CommandResult runCommand(const std::vector<std::string>& args, const std::string& input = "",
                         const std::filesystem::path& workDir = {});

// The same under a limit of the shell's `ulimit` ("-f 8" for a file-size
// limit of 8 blocks of 512 bytes, "-v 40000" for 40000 KiB of memory).
CommandResult runLimitedCommand(const std::string& limit, const std::vector<std::string>& args,
                                const std::string& input = "");

// Starts the program with `args` in the background, its standard input
// from /dev/null and both outputs into `logPath`, with SIGINT, SIGTERM,
// SIGHUP and SIGPIPE at their default action (as a shell starts a
// foreground job); returns its process id.
pid_t startCommand(const std::vector<std::string>& args, const std::filesystem::path& logPath);

// Waits for a started program: its exit status; 128 + n when killed by
// signal n.
int waitForCommand(pid_t pid);

// Tests that run the program derive from this: they skip when there is none.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (programPath().empty()) GTEST_SKIP() << "built without the cssfilter command";
    }
};

// Files of the tests.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh directory under the system's temporary folder, removed with the
// object.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The bytes of a host data builder's result as a string.
std::string asText(const std::vector<unsigned char>& bytes);

}  // namespace cssfilter_cli_test
