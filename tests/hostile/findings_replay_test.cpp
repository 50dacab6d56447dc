// Every input that a fuzz campaign found worth keeping, replayed through the
// same case and checks as the fuzz target that found it. The inputs lie in
// findings/<target>/ (import_narrow, import_utf16, export, roundtrip,
// records_reader); a new
// finding is kept by copying its file there once the fault is mended.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_cases.h"
#include "fuzz/records_checks.h"

namespace cssfilter {
namespace {

namespace fs = std::filesystem;

struct Finding {
    std::string target;
    fs::path path;
};

std::vector<Finding> storedFindings() {
    std::vector<Finding> findings;
    const fs::path root = CSSFILTER_FINDINGS_DIR;
    for (const char* target : {"import_narrow", "import_utf16", "export", "roundtrip", "records_reader"}) {
        if (!fs::is_directory(root / target)) continue;
        for (const auto& entry : fs::directory_iterator(root / target)) {
            if (entry.is_regular_file()) findings.push_back({target, entry.path()});
        }
    }
    std::sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.path < b.path; });
    return findings;
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string replay(const Finding& finding) {
    const std::vector<std::uint8_t> input = readBytes(finding.path);
    const ConstBytes bytes(input);
    if (finding.target == "import_narrow") return fuzzing::checkNarrowImport(bytes);
    if (finding.target == "import_utf16") return fuzzing::checkUtf16Import(bytes);
    if (finding.target == "export") return fuzzing::checkExport(bytes);
    if (finding.target == "records_reader") return fuzzing::checkRecordsReader(bytes);
    return fuzzing::checkRoundTrip(bytes);
}

TEST(FindingsReplay, EveryStoredInputHoldsItsProperties) {
    const std::vector<Finding> findings = storedFindings();
    EXPECT_FALSE(findings.empty()) << "no stored findings under " << CSSFILTER_FINDINGS_DIR;
    for (const Finding& finding : findings) {
        EXPECT_EQ(replay(finding), "") << finding.target << ": " << finding.path.filename().string();
    }
}

// The cases themselves on the smallest inputs: nothing at all, one byte.
TEST(FindingsReplay, EmptyAndTinyInputs) {
    const std::vector<std::vector<std::uint8_t>> inputs = {{}, {0}, {'{'}, {0xFF}, {0xFF, 0xFE}, {0xFE, 0xFF}};
    for (const auto& input : inputs) {
        EXPECT_EQ(fuzzing::checkNarrowImport(input), "");
        EXPECT_EQ(fuzzing::checkUtf16Import(input), "");
        EXPECT_EQ(fuzzing::checkExport(input), "");
        EXPECT_EQ(fuzzing::checkRoundTrip(input), "");
        EXPECT_EQ(fuzzing::checkRecordsReader(input), "");
    }
}

}  // namespace
}  // namespace cssfilter
