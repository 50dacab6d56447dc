/*
 * Starts the program under test with posix_spawn and hands back what it wrote and how it ended. A
 * run in the foreground goes through runProgram, which joins three pipes to the child, lets
 * exchange move all bytes until both outputs are closed, and only then collects the status. A
 * background start sends the outputs to a log file instead and leaves the waiting to the caller.
 * The order matters: waiting before the pipes are drained could hang both processes. The rest are
 * helpers for files and temporary directories.
 */
#include "command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX leaves this declaration to the program; spawn passes it on, so the child gets the
// environment of the tests.
extern char** environ;

namespace cssfilter_cli_test {
namespace {

// Has no destructor: whoever uses the ends closes them. exchange closes its own copies of the
// numbers, so runProgram must not close those three ends again.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec keeps these descriptors out of the child, which gets only the copies made
        // by dup2. A child that inherited the write end of its own input would never see that
        // input end.
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        read = fds[0];
        write = fds[1];
    }
};

// Setting the number to -1 makes a second call harmless and lets poll skip the entry.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Feeds the input and drains both outputs at once, so that neither side
// blocks on a full pipe.
void exchange(int inFd, int outFd, int errFd, const std::string& input, CommandResult& result) {
    std::size_t written = 0;
    if (input.empty()) closeFd(inFd);
    ::fcntl(outFd, F_SETFL, O_NONBLOCK);
    ::fcntl(errFd, F_SETFL, O_NONBLOCK);
    // A blocking write would wait until all the input has gone through, while the child may itself
    // be waiting for its full output pipe to be drained.
    if (inFd >= 0) ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    // The outputs alone decide when to stop: a child may finish without reading all of its input.
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        char buffer[65536];
        int* readers[2] = {&outFd, &errFd};
        std::string* sinks[2] = {&result.out, &result.err};
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a hangup without data must reach read too, whose
            // 0 then closes the end.
            if (*readers[i] < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(*readers[i], buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                closeFd(*readers[i]);
            }
        }
        if (inFd >= 0 && fds[2].revents != 0) {
            const ssize_t n = ::write(inFd, input.data() + written, input.size() - written);
            // A pipe may take only part: if 65536 of 100000 bytes go in, the next round goes on
            // with the other 34464. Closing after the last byte is what tells the child that its
            // input has ended.
            if (n > 0) written += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) closeFd(inFd);
        }
    }
    closeFd(inFd);
}

}  // namespace

std::filesystem::path programPath() { return CSSFILTER_CLI_PATH; }

namespace {

// Starts `command` (a program and its arguments) with the file actions
// given, which it destroys, and SIGPIPE, SIGINT, SIGTERM and SIGHUP at their
// default action, as a shell starts a foreground job.
pid_t spawn(const std::vector<std::string>& command, posix_spawn_file_actions_t& actions) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaultSignals;
    sigemptyset(&defaultSignals);
    // A signal that is ignored stays ignored across exec, and runProgram ignores SIGPIPE, so the
    // child needs the default set back. The set has effect only with the flag below.
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaultSignals, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    // The pointers borrow from the strings in `command`, which outlive the call; the null pointer
    // that follows ends the list.
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    // Destroyed before the result is looked at, so that a failed start frees them too.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) throw std::runtime_error("cannot start " + command.front());
    return pid;
}

// Runs `command` as runCommand says.
CommandResult runProgram(const std::vector<std::string>& command, const std::string& input,
                         const std::filesystem::path& workDir) {
    // A command that fails before it reads its input closes the pipe under
    // the input still being written: the write then fails (and is given up)
    // instead of ending the test program. The command itself keeps the
    // default action.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    const pid_t pid = spawn(command, actions);
    // While the parent holds a write end of the outputs, read never reports their end and exchange
    // would not return. With the read end of the input still open, writing to a child that has
    // gone would not fail.
    closeFd(in.read);
    closeFd(out.write);
    closeFd(err.write);

    CommandResult result;
    exchange(in.write, out.read, err.read, input, result);
    result.status = waitForCommand(pid);
    return result;
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& args, const std::string& input,
                         const std::filesystem::path& workDir) {
    std::vector<std::string> command = {programPath().string()};
    command.insert(command.end(), args.begin(), args.end());
    return runProgram(command, input, workDir);
}

CommandResult runLimitedCommand(const std::string& limit, const std::vector<std::string>& args,
                                const std::string& input) {
    // The shell takes the first word after the script as $0 and the rest as $@, so the quotes keep
    // arguments with spaces whole. exec puts the program in the shell's place, so the status or
    // signal is the program's own.
    std::vector<std::string> command = {"/bin/sh", "-c", "ulimit " + limit + " && exec \"$0\" \"$@\"",
                                        programPath().string()};
    command.insert(command.end(), args.begin(), args.end());
    return runProgram(command, input, {});
}

pid_t startCommand(const std::vector<std::string>& args, const std::filesystem::path& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of the log, as it copies descriptor 1. Both outputs then share one
    // file position and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> command = {programPath().string()};
    command.insert(command.end(), args.begin(), args.end());
    return spawn(command, actions);
}

int waitForCommand(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with 9 gives 9; an end by SIGTERM, signal 15, gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    // An empty file sets the fail bit of `bytes`, which is harmless: the string is empty, as it
    // should be.
    bytes << file.rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cssfilter-cli-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a string it may change.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string asText(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace cssfilter_cli_test
