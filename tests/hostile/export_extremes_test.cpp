// Host data at its limits: the largest record count with every record based
// on the one before it, record sizes that are zero, too small or that would
// wrap a position around, container lengths of the largest values, names of
// the largest length, every parent index. The sizes are the real limits and
// the tests still run in seconds: that is the check that the record walk and
// the parent lookup stay linear.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/block_checks.h"
#include "fuzz/harness.h"
#include "hostdata/export_container.h"
#include "hostdata/style_record.h"
#include "support/host_block_builder.h"

namespace cssfilter {
namespace {

using test_support::Bytes;
using test_support::HostBlockSpec;
using test_support::StyleFields;

namespace Rec = StyleRecord;

StyleFields sizedCharacter(std::u16string name, std::int16_t parent) {
    StyleFields f;
    f.name = std::move(name);
    f.kind = 2;
    f.parentIndex = parent;
    f.fontSize = -240;
    f.charMask = 0x2;
    return f;
}

std::size_t countOf(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

fuzzing::ExportOutcome exportBlock(const Bytes& host) {
    const fuzzing::ExportOutcome outcome = fuzzing::exportHostData(host);
    EXPECT_EQ(fuzzing::checkExportedText(outcome.text), "");
    return outcome;
}

// 65535 character styles, each based on the one before it. Parent indexes
// are signed 16-bit, so from record 32769 on they read as negative: no
// parent. A style is reduced away when its parent still holds the same size,
// that is when the parent was not itself reduced.
TEST(ExportExtremes, LargestRecordCountChainedByParentIndexes) {
    constexpr std::size_t count = 65535;
    HostBlockSpec spec;
    spec.records.reserve(count);
    std::vector<bool> reduced(count + 1, false);
    std::size_t expectedRules = 0;
    for (std::size_t number = 1; number <= count; ++number) {
        const auto parent = static_cast<std::int16_t>(static_cast<std::uint16_t>(number - 1));
        std::u16string name = u"s";
        for (char c : std::to_string(number)) name.push_back(static_cast<char16_t>(c));
        spec.records.push_back(test_support::buildStyleRecord(sizedCharacter(name, parent)));
        if (parent >= 2) reduced[number] = !reduced[static_cast<std::size_t>(parent)];
        if (!reduced[number]) ++expectedRules;
    }
    const fuzzing::ExportOutcome outcome = exportBlock(test_support::buildHostBlock(spec));
    ASSERT_EQ(outcome.code, 0);
    EXPECT_EQ(countOf(outcome.text, "font-size: 12pt;"), expectedRules);
    EXPECT_EQ(countOf(outcome.text, "\r\n}\r\n"), expectedRules);
    EXPECT_NE(outcome.text.find("\r\ns65535 {"), std::string::npos);
}

TEST(ExportExtremes, EveryParentIndexIsSafe) {
    const std::vector<std::int16_t> parents = {-32768, -1, 0, 1, 2, 3, 4, 5, 6, 32767};
    for (std::int16_t parent : parents) {
        HostBlockSpec spec;
        spec.records = {test_support::buildStyleRecord(sizedCharacter(u"a", 0)),
                        test_support::buildStyleRecord(sizedCharacter(u"b", 1)),
                        test_support::buildStyleRecord(sizedCharacter(u"c", parent)),
                        test_support::buildStyleRecord(sizedCharacter(u"d", 2))};
        const fuzzing::ExportOutcome outcome = exportBlock(test_support::buildHostBlock(spec));
        EXPECT_EQ(outcome.code, 0) << "parent " << parent;
        // c based on itself (3) or on a record with the same size.
        const bool cReduced = parent == 2 || parent == 3 || parent == 4;
        EXPECT_EQ(outcome.text.find("c {") == std::string::npos, cReduced) << "parent " << parent;
    }
}

// Sizes that are zero, smaller than the fixed part, or so large that the
// next position would wrap around a 32-bit address space: bad host data.
TEST(ExportExtremes, RecordSizesThatCantLeadToTheNextRecord) {
    const std::vector<std::uint32_t> sizes = {0,          1,          273,        274,        0x7FFFFFFF,
                                              0x80000000, 0xFFFFFF00, 0xFFFFFFFE, 0xFFFFFFFF};
    for (std::uint32_t size : sizes) {
        for (bool first : {true, false}) {
            HostBlockSpec spec;
            StyleFields lying = sizedCharacter(u"lying", 0);
            lying.recordSize = size;
            spec.records = {test_support::buildStyleRecord(sizedCharacter(u"fine", 0))};
            spec.records.insert(first ? spec.records.begin() : spec.records.end(),
                                test_support::buildStyleRecord(lying));
            spec.records.push_back(test_support::buildStyleRecord(sizedCharacter(u"after", 0)));
            const fuzzing::ExportOutcome outcome = exportBlock(test_support::buildHostBlock(spec));
            EXPECT_EQ(outcome.code, 1) << "record size " << size;
            EXPECT_TRUE(outcome.text.empty());
        }
    }
}

TEST(ExportExtremes, NameLongerThanItsRecord) {
    // The name ends at its zero unit, however far nameBytes reaches.
    for (std::uint16_t nameBytes : {std::uint16_t{0xFFFF}, std::uint16_t{0xFFFE}, std::uint16_t{13}}) {
        StyleFields f = sizedCharacter(u"short", 0);
        f.nameBytes = nameBytes;
        HostBlockSpec spec;
        spec.records = {test_support::buildStyleRecord(f)};
        const fuzzing::ExportOutcome outcome = exportBlock(test_support::buildHostBlock(spec));
        EXPECT_EQ(outcome.code, 0) << nameBytes;
        EXPECT_EQ(outcome.text, "short {\r\n\tfont-size: 12pt;\r\n}\r\n") << nameBytes;
    }
    // Without its zero unit the name of the last record runs past the copy
    // of the records before nameBytes / 2 units: bad host data.
    for (std::uint16_t nameBytes : {std::uint16_t{0xFFFF}, std::uint16_t{0xFFFE}, std::uint16_t{13}}) {
        Bytes record = test_support::buildStyleRecord(sizedCharacter(u"short", 0));
        record.resize(record.size() - 2);
        writeU32(record, Rec::kRecordSize, static_cast<std::uint32_t>(record.size()));
        writeU16(record, Rec::kNameBytes, nameBytes);
        HostBlockSpec spec;
        spec.records = {record};
        EXPECT_EQ(exportBlock(test_support::buildHostBlock(spec)).code, 1) << nameBytes;
    }
}

// The longest name a record can give, with and without its terminating
// zero: one rule far longer than the output buffer, written whole.
TEST(ExportExtremes, LongestStyleName) {
    for (bool terminated : {true, false}) {
        StyleFields f = sizedCharacter(std::u16string(terminated ? 32766 : 32767, u'n'), 0);
        if (!terminated) f.nameBytes = 0xFFFF;
        HostBlockSpec spec;
        spec.records = {test_support::buildStyleRecord(sizedCharacter(u"before", 0)),
                        test_support::buildStyleRecord(f),
                        test_support::buildStyleRecord(sizedCharacter(u"after", 0))};
        for (fuzzing::Output output : {fuzzing::Output::Memory, fuzzing::Output::File}) {
            fuzzing::ExportRequest request;
            request.output = output;
            const fuzzing::ExportOutcome outcome = fuzzing::exportHostData(test_support::buildHostBlock(spec), request);
            ASSERT_EQ(outcome.code, 0);
            const std::string rule = std::string(terminated ? 32766 : 32767, 'n') + " {\r\n\tfont-size: 12pt;\r\n}\r\n";
            EXPECT_EQ(outcome.text, "before {\r\n\tfont-size: 12pt;\r\n}\r\n" + rule + "after {\r\n\tfont-size: 12pt;\r\n}\r\n");
        }
    }
}

// Container lengths at their largest values: every item then runs past the
// block's end.
TEST(ExportExtremes, ContainerLengthsAtTheirLargest) {
    const Bytes record = test_support::buildStyleRecord(sizedCharacter(u"a", 0));
    std::vector<std::pair<std::string, HostBlockSpec>> cases;
    auto add = [&](std::string name, auto change) {
        HostBlockSpec spec;
        spec.records = {record};
        change(spec);
        cases.emplace_back(std::move(name), std::move(spec));
    };
    add("first section offset", [](HostBlockSpec& s) { s.firstSection = 0xFFFFFFFF; });
    add("section count", [](HostBlockSpec& s) { s.sectionCount = 0xFFFF; });
    add("section name units", [](HostBlockSpec& s) { s.sections[0].nameUnits = 0xFFFF; });
    add("section data length", [](HostBlockSpec& s) { s.sections[0].dataLength = 0xFFFFFFFF; });
    add("section data length wrapping", [](HostBlockSpec& s) { s.sections[0].dataLength = 0xFFFFFFF0; });
    add("entry count", [](HostBlockSpec& s) {
        s.entries = {test_support::entryOf()};
        s.entryCount = 0xFFFF;
    });
    add("first entry offset", [](HostBlockSpec& s) {
        s.entries = {test_support::entryOf()};
        s.firstEntry = 0xFFFFFFFF;
    });
    add("entry variable length", [](HostBlockSpec& s) {
        s.entries = {test_support::entryOf({}, 0xFFFFFFFF)};
    });
    add("head length", [](HostBlockSpec& s) { s.headLengthField = 0xFFFF; });
    add("record count", [](HostBlockSpec& s) { s.recordCount = 0xFFFF; });
    for (const auto& [name, spec] : cases) {
        const fuzzing::ExportOutcome outcome = exportBlock(test_support::buildHostBlock(spec));
        EXPECT_EQ(outcome.code, 1) << name;
        EXPECT_TRUE(outcome.text.empty()) << name;
    }
}

}  // namespace
}  // namespace cssfilter
