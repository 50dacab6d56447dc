// WriteFile and SetEndOfFile on file descriptors.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/test_hooks.h"
#include "platform/win32.h"

namespace {

// The descriptor number itself becomes the handle value, so descriptor 5 is handle 5. It is
// widened to pointer size first, because an int may be narrower than a pointer.
HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

// Gives each test a temporary file of its own, open for reading and writing through fd_. Tests
// that need other access open path_ again, which yields a descriptor with its own mode and
// position.
class FileOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkstemp writes the chosen name into this array, so it must be writable, and path_ can be
        // copied from it only after the call.
        char name[] = "/tmp/cssfilter_platform_XXXXXX";
        fd_ = mkstemp(name);
        ASSERT_GE(fd_, 0);
        path_ = name;
    }
    void TearDown() override {
        // Forced failures are not tied to the fixture object; a test that stops early at an ASSERT
        // would otherwise pass them on to the next one.
        platform_testing::resetFileOutputFailures();
        close(fd_);
        unlink(path_.c_str());
    }

    // Reads through a separate descriptor, so the position of fd_ doesn't move and a test can
    // check the file between two writes.
    std::string contents() const {
        std::string text;
        char buffer[4096];
        ssize_t n;
        int reader = open(path_.c_str(), O_RDONLY);
        while ((n = read(reader, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        close(reader);
        return text;
    }

    // A failed ASSERT in here leaves only this helper; the calling test continues.
    void writeAll(const std::string& text) {
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(handleOf(fd_), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
        ASSERT_EQ(written, text.size());
    }

    int fd_ = -1;
    std::string path_;
};

TEST_F(FileOutputTest, EndOfFileCutsAtTheCurrentPositionAndWritingContinuesThere) {
    writeAll("0123456789");
    // Position 4 decides both results: the cut keeps bytes 0 to 3, and as it doesn't move the
    // position, "ab" lands directly behind them.
    ASSERT_EQ(lseek(fd_, 4, SEEK_SET), 4);
    EXPECT_TRUE(SetEndOfFile(handleOf(fd_)));
    EXPECT_EQ(contents(), "0123");
    writeAll("ab");
    EXPECT_EQ(contents(), "0123ab");
}

TEST_F(FileOutputTest, LargeWriteArrivesWhole) {
    // 3 MiB with a different last byte, so a lost or misplaced tail changes the comparison.
    std::string text(3u << 20, 'z');
    text.back() = '!';
    writeAll(text);
    EXPECT_EQ(contents(), text);
}

TEST_F(FileOutputTest, EmptyWriteSucceeds) {
    // Starts at 99 to show that the call stores the 0 itself.
    DWORD written = 99;
    EXPECT_TRUE(WriteFile(handleOf(fd_), "", 0, &written, nullptr));
    EXPECT_EQ(written, 0u);
}

TEST_F(FileOutputTest, BadDescriptorsFail) {
    // Duplicating and closing gives a number that was valid a moment ago and is no longer open.
    int closed = dup(fd_);
    close(closed);
    // The last handle has only bit 40 set. Cut down to 32 bits it would become descriptor 0,
    // standard input, so it has to be refused by its full value.
    const HANDLE bad[] = {INVALID_HANDLE_VALUE, handleOf(closed),
                          reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(1) << 40)};
    for (HANDLE handle : bad) {
        SCOPED_TRACE(handle);
        DWORD written = 99;
        EXPECT_FALSE(WriteFile(handle, "abc", 3, &written, nullptr));
        EXPECT_EQ(written, 0u);
        EXPECT_FALSE(SetEndOfFile(handle));
    }
}

TEST_F(FileOutputTest, ReadOnlyDescriptorCanNeitherBeWrittenNorCut) {
    writeAll("abc");
    int reader = open(path_.c_str(), O_RDONLY);
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(handleOf(reader), "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(SetEndOfFile(handleOf(reader)));
    close(reader);
    EXPECT_EQ(contents(), "abc");
}

TEST_F(FileOutputTest, PipeCanBeWrittenButNotCut) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // A pipe has no length to cut. The write that follows shows that the refused call leaves the
    // pipe usable.
    EXPECT_FALSE(SetEndOfFile(handleOf(ends[1])));
    DWORD written = 0;
    // Four bytes fit in the pipe's buffer, so writing before anyone reads doesn't block this
    // single thread.
    EXPECT_TRUE(WriteFile(handleOf(ends[1]), "pipe", 4, &written, nullptr));
    EXPECT_EQ(written, 4u);
    char back[4];
    EXPECT_EQ(read(ends[0], back, 4), 4);
    EXPECT_EQ(std::string(back, 4), "pipe");
    close(ends[0]);
    close(ends[1]);
}

TEST_F(FileOutputTest, OverlappedOutputIsRefused) {
    // Zeroed, aligned storage is enough, since what matters is a non-null pointer. The empty file
    // afterwards shows that the refusal comes before anything is written.
    alignas(8) unsigned char overlapped[32] = {};
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(handleOf(fd_), "abc", 3, &written, reinterpret_cast<LPOVERLAPPED>(overlapped)));
    EXPECT_EQ(contents(), "");
}

TEST_F(FileOutputTest, ForcedFailuresStartAfterTheGivenNumberOfSuccesses) {
    // Both functions draw on one count: the cut is the first success and "one" the second, so
    // "two" and the next cut fail. Neither failure touches the file, hence "onethree" at the end.
    platform_testing::failFileOutputAfter(2);
    EXPECT_TRUE(SetEndOfFile(handleOf(fd_)));
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handleOf(fd_), "one", 3, &written, nullptr));
    EXPECT_FALSE(WriteFile(handleOf(fd_), "two", 3, &written, nullptr));
    // The variable held 3 from the write before, so a failing call must set it to 0.
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(SetEndOfFile(handleOf(fd_)));
    platform_testing::resetFileOutputFailures();
    EXPECT_TRUE(WriteFile(handleOf(fd_), "three", 5, &written, nullptr));
    EXPECT_EQ(contents(), "onethree");
}

TEST_F(FileOutputTest, AppendingDescriptorIsNotCutAndWritesAfterWhatItHolds) {
    writeAll("0123456789");
    const int appending = open(path_.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appending, 0);
    // The call reports success without cutting. This descriptor is new and its position is 0, so a
    // real cut here would empty the file. The write then goes to the end because of O_APPEND,
    // whatever the position.
    EXPECT_TRUE(SetEndOfFile(handleOf(appending)));
    EXPECT_EQ(contents(), "0123456789");
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handleOf(appending), "ab", 2, &written, nullptr));
    close(appending);
    EXPECT_EQ(contents(), "0123456789ab");
}

TEST_F(FileOutputTest, FailuresLeaveTheSystemsReasonForGetLastError) {
    // Cleared first, so the code read below comes from the failing write. The values compared in
    // this test are errno numbers, not Windows error codes.
    SetLastError(0);
    int reader = open(path_.c_str(), O_RDONLY);
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(handleOf(reader), "abc", 3, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EBADF));
    close(reader);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_FALSE(SetEndOfFile(handleOf(ends[1])));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ESPIPE));
    close(ends[0]);
    close(ends[1]);
    // Writes to this Linux device fail as if the disk were full. Where it can't be opened, the
    // check is skipped.
    const int full = open("/dev/full", O_WRONLY);
    if (full >= 0) {
        EXPECT_FALSE(WriteFile(handleOf(full), "abc", 3, &written, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOSPC));
        close(full);
    }
}

// Past the process's file-size limit a write raises SIGXFSZ, whose default
// action would end the host. WriteFile fails with EFBIG instead, and leaves
// the thread's signal mask and the process's disposition as they were.
// Run in a child process, which alone gets the limit.
TEST_F(FileOutputTest, WriteBeyondTheFileSizeLimitFailsWithoutASignal) {
    // The child inherits fd_ and writes to the same file, so the parent can check the contents
    // afterwards. It ends only through _exit, which keeps it from running the fixture's cleanup
    // and removing the file; codes 10 to 14 name the step that failed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An inherited "ignore" would hide the signal, so the default action is put back first.
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        const std::string text(3000, 'x');
        DWORD written = 0;
        // 3000 bytes stay below the limit of 4096. The next write starts at 3000, has room for
        // 1096 bytes and can't place the other 1904, so the call as a whole fails.
        if (!WriteFile(handleOf(fd_), text.data(), 3000, &written, nullptr)) _exit(11);
        SetLastError(0);
        const BOOL beyond = WriteFile(handleOf(fd_), text.data(), 3000, &written, nullptr);
        if (beyond || GetLastError() != static_cast<DWORD>(EFBIG)) _exit(12);
        sigset_t mask;
        // With a null new set this only reads the current mask.
        sigprocmask(SIG_SETMASK, nullptr, &mask);
        sigset_t pending;
        sigpending(&pending);
        // Checks both sets: a signal that was merely blocked would still be pending and would end
        // the process once unblocked.
        if (sigismember(&mask, SIGXFSZ) || sigismember(&pending, SIGXFSZ)) _exit(13);
        struct sigaction disposition {};
        sigaction(SIGXFSZ, nullptr, &disposition);
        _exit(disposition.sa_handler == SIG_DFL ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code exists only if the child ended by itself. If the signal got through, its number
    // is shown here instead.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The 1096 bytes that fitted before the limit stay in the file although the call failed: 3000
    // + 1096 = 4096.
    EXPECT_EQ(contents().size(), 4096u);
}

}  // namespace
