// The shared conformance cases of tests/fixtures/conformance, run through the
// Linux build. The Windows test host runs the same cases through the DLL.
#include <gtest/gtest.h>

#include <string>

#include "conformance/conformance_case.h"
#include "conformance/linux_host_services.h"
#include "conformance/transcript.h"
#include "platform/win32.h"

namespace conformance {
namespace {

const fs::path kCasesDir = fs::path(CSSFILTER_FIXTURES_DIR) / "conformance";

// Runs while the parameterized tests are being registered, before any test body, and once more in
// ThereAreCases. Only the names are kept, so each test loads its own case from disk again.
std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    for (const auto& c : loadCases(kCasesDir)) names.push_back(c.name);
    return names;
}

class ConformanceCaseTest : public testing::TestWithParam<std::string> {};

// A case goes through load, run and judge, and ends in one of three ways: it fails on any recorded
// failure, it is skipped when it is pending without failures, and otherwise it passes. A pending
// case can therefore still fail.
TEST_P(ConformanceCaseTest, GivesTheExpectedOutputs) {
    const ConformanceCase c = loadCase(kCasesDir / GetParam());
    LinuxExportFile file;
    const CaseOutcome outcome = runCase(linkedFilter(), c, &file);
    const Verdict verdict = judge(c, outcome);
    // ADD_FAILURE does not end the test, so one run reports every failure of the case.
    for (const auto& failure : verdict.failures) ADD_FAILURE() << failure;
    if (verdict.pending && verdict.failures.empty()) {
        std::string results = resultLines(outcome);
        for (char& ch : results) {
            // Joins the result lines with spaces so that the skip message stays on one line.
            if (ch == '\n') ch = ' ';
        }
        GTEST_SKIP() << "no expected outputs yet (results: " << results
                     << "); review and write them with the conformance_regenerate tool";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConformanceCaseTest, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // Test names may hold only letters, digits and underscores. Two cases
                             // whose names differ just in other characters, such as a-b and a.b,
                             // would both become a_b, and duplicate names are rejected.
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // char values, which bytes above 127 can be.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// Without cases the parameterized suite would have nothing to run and so nothing to fail; this
// test makes an empty list visible.
TEST(ConformanceFixtures, ThereAreCases) { EXPECT_FALSE(caseNames().empty()) << kCasesDir; }

// The Windows test host sets these colours before it loads the DLL; they
// must be the ones the Linux build reads.
TEST(ConformanceFixtures, SystemColorsFileMatchesThePlatformLayer) {
    const auto text = readFileText(kCasesDir / systemColorsFileName());
    // Has to stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, formatSystemColors([](int index) { return GetSysColor(index); }))
        << "regenerate with the conformance_regenerate tool";
}

// The careless-host calls of the transcript, with the codes the calling
// contract gives them: bad pointers are reported, never followed.
TEST(PointerProbes, GiveTheCodesOfTheCallingContract) {
    LinuxExportFile file;
    const ProbeMemory memory = linuxProbeMemory();
    // The probes compute addresses from guardStart and write just in front of it, so they must not
    // run when the mapping failed and left it null.
    ASSERT_NE(memory.guardStart, nullptr);
    const std::vector<std::string> expected = {
        "probe import text in no-access memory: 1",
        "probe import text running into no-access memory: 1",
        "probe import null text: 1",
        "probe import empty text: 1",
        "probe import output handle null: 9",
        "probe import output handle read-only: 9",
        "probe import output handle in no-access memory: 9",
        "probe export null host block: 1",
        "probe export output handle null: 5",
        "probe export output handle read-only: 5",
        "probe export output handle in no-access memory: 5",
        "probe export byte count read-only: 0",
        "probe export host record partly readable: 0",
        "probe export to a read-only file: 5",
        "probe info in no-access memory: returned",
        "probe info read-only: unchanged",
        "probe info straddling no-access memory: unchanged",
    };
    // Compares whole vectors, so the order of the probes counts as well as their results; a new
    // probe needs its line at the same place in the list.
    EXPECT_EQ(pointerProbes(linkedFilter(), memory, file), expected);
}

TEST(ConformanceHarness, HexNotationRoundTripsAndAcceptsRunsAndComments) {
    Bytes bytes = {0x00, 0x01, 0xff};
    // Forty equal bytes become the run 00*40, while the single 00 at the start is written plainly.
    bytes.insert(bytes.end(), 40, 0x00);
    bytes.push_back(0x7a);
    const std::string hex = formatHexLines(bytes, 0, bytes.size());
    EXPECT_EQ(hex, "00 01 ff 00*40 7a\n");
    EXPECT_EQ(parseHex(hex), bytes);
    EXPECT_EQ(parseHex("# a comment\n0A 0b*3 # trailing\n"), (Bytes{0x0a, 0x0b, 0x0b, 0x0b}));
    // Three malformed inputs: a character that is no hex digit, a run without its count, and an
    // odd number of digits.
    EXPECT_FALSE(parseHex("0g").has_value());
    EXPECT_FALSE(parseHex("00*").has_value());
    EXPECT_FALSE(parseHex("000").has_value());
}

TEST(ConformanceHarness, ExportContainerPlacesTheRecordsBehindTheTableHead) {
    // An import block with one 278-byte record.
    Bytes block = {0, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0};
    Bytes record(278, 0);
    record[0] = 0x16;
    record[1] = 0x01;  // recordSize 278
    block.insert(block.end(), record.begin(), record.end());
    // The used size is 12 + 278 = 290, or 0x0122, stored low byte first as 0x22 0x01.
    block[0] = static_cast<std::uint8_t>(block.size());
    block[1] = static_cast<std::uint8_t>(block.size() >> 8);

    const Bytes host = exportContainerFor(block);
    EXPECT_EQ(readU16(host, 0), 1800);
    EXPECT_EQ(readU16(host, 2), 1);
    EXPECT_EQ(readU32(host, 4), 14u);
    EXPECT_EQ(readU16(host, 8), 0);
    EXPECT_EQ(readU16(host, 16), 2);  // section kind
    // The header takes 14 bytes and the one section 10, so the table starts at 24.
    const std::size_t table = 24;
    EXPECT_EQ(readU32(host, table + 4), 42u + 278u);
    // The first record lies behind the head and two further areas, whose sizes are added up here:
    // 24 + 8 + 34 + 0 + 0 = 66.
    const std::size_t first = table + 8 + readU16(host, table + 8) + readU16(host, table + 36) + readU16(host, table + 38);
    EXPECT_EQ(first, table + 42);
    EXPECT_EQ(readU16(host, table + 40), 1);
    EXPECT_EQ(Bytes(host.begin() + static_cast<std::ptrdiff_t>(first), host.end()), record);
}

}  // namespace
}  // namespace conformance
