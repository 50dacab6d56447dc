// Reading a whole file: the text read into memory that is not filled first
// holds exactly the bytes that readInput gives, whatever their size.
#include <gtest/gtest.h>

#include <string>

#include "cli/host/command_failure.h"
#include "cli/host/file_io.h"
#include "command_runner.h"

namespace cssfilter_cli_test {
namespace {

using cssfilter::cli::Bytes;
using cssfilter::cli::readInput;
using cssfilter::cli::readInputText;

std::string textOfSize(std::size_t size) {
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; text.size() < size; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

TEST(ReadInputText, GivesTheBytesThatReadInputGives) {
    TempDir dir;
    // Empty, less than one read, and several reads long.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{300001}}) {
        SCOPED_TRACE(size);
        const std::filesystem::path path = dir / "in.css";
        writeFile(path, textOfSize(size));
        const auto text = readInputText(path.string());
        const Bytes bytes = readInput(path.string());
        ASSERT_EQ(text.size(), size);
        EXPECT_EQ(Bytes(text.bytes().begin(), text.bytes().end()), bytes);
    }
}

TEST(ReadInputText, AMissingFileFailsWithItsReason) {
    TempDir dir;
    const std::string path = (dir / "missing.css").string();
    try {
        readInputText(path);
        FAIL() << "read a missing file";
    } catch (const cssfilter::cli::CommandFailure& failure) {
        EXPECT_EQ(failure.exitStatus(), 74);
        EXPECT_EQ(std::string(failure.what()), "cannot read '" + path + "': No such file or directory");
    }
}

}  // namespace
}  // namespace cssfilter_cli_test
