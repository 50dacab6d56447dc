// A file that another process cuts short or makes longer while a command
// reads it gives a clean result or a clean failure, never a signal: the
// command reads the bytes into memory of its own before it converts them,
// so the filter never sees a file change under it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "command_runner.h"

namespace cssfilter_cli_test {
namespace {

std::string rules(int count) {
    std::string css;
    for (int i = 0; i < count; ++i) {
        css += ".r" + std::to_string(i) + " { color: red; margin-left: " + std::to_string(i % 40) + "pt }\n";
    }
    return css;
}

// Changes the file over and over on a thread of its own until stopped.
class ChangingFile {
public:
    enum class Change { Shrinks, Grows };

    ChangingFile(const std::filesystem::path& path, Change change) : fd_(::open(path.c_str(), O_WRONLY)) {
        const std::string whole = rules(40000);
        writer_ = std::thread([this, change, whole] {
            while (!stop_) {
                if (change == Change::Shrinks) {
                    // Cut to a few bytes, then whole again.
                    ::ftruncate(fd_, 7);
                    ::pwrite(fd_, whole.data(), whole.size(), 0);
                } else {
                    // Longer and longer, from half its size.
                    ::ftruncate(fd_, static_cast<off_t>(whole.size() / 2));
                    for (int i = 0; i < 20 && !stop_; ++i) {
                        ::pwrite(fd_, whole.data(), 65536, static_cast<off_t>(whole.size() / 2 + 65536 * i));
                    }
                }
            }
        });
    }
    ChangingFile(const ChangingFile&) = delete;
    ChangingFile& operator=(const ChangingFile&) = delete;
    ~ChangingFile() {
        stop_ = true;
        writer_.join();
        ::close(fd_);
    }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

struct ChangeCase {
    const char* name;
    ChangingFile::Change change;
    const char* command;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class ChangingInput : public CommandTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangingInput, GivesAResultOrACleanFailureNeverASignal) {
    TempDir dir;
    const std::filesystem::path input = dir / "in.css";
    writeFile(input, rules(40000));
    const ChangingFile changing(input, GetParam().change);
    for (int run = 0; run < 12; ++run) {
        const CommandResult r = runCommand({GetParam().command, "-o", (dir / "out").string(), input.string()});
        SCOPED_TRACE("run " + std::to_string(run) + ": " + r.err);
        EXPECT_LT(r.status, 128);
        if (r.status != 0) {
            EXPECT_EQ(r.err.rfind("cssfilter: ", 0), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangingInput,
                         ::testing::Values(ChangeCase{"ImportOfAFileCutShort", ChangingFile::Change::Shrinks, "import"},
                                           ChangeCase{"ImportOfAFileThatGrows", ChangingFile::Change::Grows, "import"},
                                           ChangeCase{"ConvertOfAFileCutShort", ChangingFile::Change::Shrinks,
                                                      "convert"},
                                           ChangeCase{"ConvertOfAFileThatGrows", ChangingFile::Change::Grows,
                                                      "convert"},
                                           ChangeCase{"LowerOfAFileCutShort", ChangingFile::Change::Shrinks, "lower"},
                                           ChangeCase{"LowerOfAFileThatGrows", ChangingFile::Change::Grows, "lower"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cssfilter_cli_test
