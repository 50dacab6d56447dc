// What -o does to the file it names: a symbolic link is written through to
// its target (dangling or not) and stays a link; the target's mode and owner
// stay; a target the command may not write is refused and left as it is; a
// hard link keeps the old contents (the rename makes a new file). And a
// write that fails under a file-size limit says which file and why, whether
// the filter (error 5) or the command (74) wrote it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "command_runner.h"

namespace cssfilter_cli_test {
namespace {

namespace fs = std::filesystem;

const std::string kCss = "p { color: red }\n";

struct stat statusOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::size_t filesIn(const fs::path& folder) {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    return files;
}

using OutputTarget = CommandTest;

TEST_F(OutputTarget, ASymbolicLinkIsWrittenThroughAndStays) {
    TempDir dir;
    fs::create_directory(dir / "real");
    writeFile(dir / "real" / "out.css", "old");
    fs::create_symlink("real/out.css", dir / "link.css");
    const CommandResult r = runCommand({"convert", "-o", (dir / "link.css").string()}, kCss);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.css"));
    EXPECT_EQ(fs::read_symlink(dir / "link.css"), "real/out.css");
    EXPECT_EQ(readFile(dir / "real" / "out.css").rfind("p {", 0), 0u);
    EXPECT_EQ(filesIn(dir / "real"), 1u);
}

TEST_F(OutputTarget, ADanglingSymbolicLinkGetsItsTargetMade) {
    TempDir dir;
    fs::create_symlink("made.css", dir / "link.css");
    const CommandResult r = runCommand({"convert", "-o", (dir / "link.css").string()}, kCss);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.css"));
    EXPECT_EQ(readFile(dir / "made.css").rfind("p {", 0), 0u);
}

TEST_F(OutputTarget, TheModeAndTheOwnerOfTheTargetStay) {
    TempDir dir;
    writeFile(dir / "out.css", "old");
    ASSERT_EQ(::chmod((dir / "out.css").c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((dir / "out.css").c_str(), 1234, 4321), 0);
    }
    const CommandResult r = runCommand({"convert", "-o", (dir / "out.css").string()}, kCss);
    ASSERT_EQ(r.status, 0) << r.err;
    const struct stat after = statusOf(dir / "out.css");
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(after.st_uid, 1234u);
        EXPECT_EQ(after.st_gid, 4321u);
    }
}

TEST_F(OutputTarget, AReadOnlyTargetIsRefusedAndLeftAsItIs) {
    TempDir dir;
    writeFile(dir / "out.css", "old");
    ASSERT_EQ(::chmod((dir / "out.css").c_str(), 0444), 0);
    for (const char* command : {"convert", "import", "preview"}) {
        SCOPED_TRACE(command);
        const CommandResult r = runCommand({command, "-o", (dir / "out.css").string()}, kCss);
        EXPECT_EQ(r.status, 74);
        EXPECT_EQ(r.err, "cssfilter: cannot write '" + (dir / "out.css").string() + "': Permission denied\n");
        EXPECT_EQ(readFile(dir / "out.css"), "old");
        EXPECT_EQ(filesIn(dir.path()), 1u);
    }
}

// The rename makes a new file under the name: another name of the old one
// keeps the old contents, as the README says.
TEST_F(OutputTarget, AHardLinkKeepsTheOldContents) {
    TempDir dir;
    writeFile(dir / "out.css", "old");
    fs::create_hard_link(dir / "out.css", dir / "other.css");
    const CommandResult r = runCommand({"convert", "-o", (dir / "out.css").string()}, kCss);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir / "other.css"), "old");
    EXPECT_EQ(readFile(dir / "out.css").rfind("p {", 0), 0u);
}

// 8 blocks of 512 bytes: the bundled example's CSS is longer.
TEST_F(OutputTarget, AFileSizeLimitIsAFailureWithThePathAndTheReason) {
    TempDir dir;
    writeFile(dir / "out.css", "old");
    const std::string css = readFile(std::string(CSSFILTER_EXAMPLES_DIR) + "/report.css");
    const std::string out = (dir / "out.css").string();

    const CommandResult filterWrites = runLimitedCommand("-f 8", {"convert", "-o", out}, css);
    EXPECT_EQ(filterWrites.status, 5);
    EXPECT_EQ(filterWrites.err, "cssfilter: export failed: error 5: output failure: the output could not be cut or "
                                "written: cannot write '" + out + "': File too large\n");

    const CommandResult commandWrites = runLimitedCommand("-f 8", {"preview", "-o", out}, css);
    EXPECT_EQ(commandWrites.status, 74);
    EXPECT_EQ(commandWrites.err, "cssfilter: cannot write '" + out + "': File too large\n");
    EXPECT_EQ(readFile(dir / "out.css"), "old");
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace cssfilter_cli_test
