// Host blocks cut short in front of an inaccessible page: every truncation
// of a valid block is bad host data (code 1), and the export never reads the
// page after the block (a read there would end the test with a fault).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "support/host_block_builder.h"

namespace cssfilter {
namespace {

using test_support::Bytes;
using test_support::HostBlockSpec;
using test_support::StyleFields;

// Fills indents, spacing, borders, list type, font and an attribute record, so that truncations of
// the finished block fall inside many different parts of a style record.
StyleFields paragraph(std::u16string name, std::int16_t parent = 0) {
    StyleFields f;
    f.name = std::move(name);
    f.parentIndex = parent;
    f.paraFlags = 0x8000 | 0x20;
    f.leftIndent = 360;
    f.lineSpacing = 0x8000 | 240;
    f.borderFlags = 0x40 | 0xF;
    f.borderWidth = 20;
    f.listType = 3;
    f.faceName = "Arial";
    f.fontSize = -240;
    // A display record with its frame, as the importer writes for table cells.
    f.attributes.assign(100, 0);
    // Low bytes of the little-endian head fields: the size, 100, which is the 16-byte head plus 84
    // frame bytes, then the attribute and its value. The other bytes stay zero.
    f.attributes[0] = 100;
    f.attributes[4] = 1;
    f.attributes[8] = 19;
    return f;
}

// A smaller record than a paragraph's: kind 2, two character fields with their mask bits, and no
// attributes added.
StyleFields character(std::u16string name, std::int16_t parent = 0) {
    StyleFields f;
    f.name = std::move(name);
    f.kind = 2;
    f.parentIndex = parent;
    f.fontWeight = 700;
    f.textColor = 0x0000FF;
    f.charMask = 0x4 | 0x80;
    return f;
}

// Parent indexes count from 1, and 0 means no parent. Heading 1 is therefore based on [Normal] and
// Body Text on Heading 1, and changing the order of the records changes those links.
std::vector<Bytes> records() {
    return {test_support::buildStyleRecord(paragraph(u"[Normal]")),
            test_support::buildStyleRecord(paragraph(u"Heading 1", 1)),
            test_support::buildStyleRecord(character(u"Strong")),
            test_support::buildStyleRecord(paragraph(u"Body Text", 2))};
}

struct ValidBlock {
    std::string name;
    Bytes bytes;
};

// Three shapes of container around the records: named and unnamed sections with and without data,
// leading entries with extra areas before the records, and a single small record. Their names
// appear in failure messages.
std::vector<ValidBlock> validBlocks() {
    HostBlockSpec sections;
    sections.sections = {test_support::sectionOf(u"Styles", 2, Bytes(40, 0xAB)),
                         test_support::sectionOf(u"", 2)};
    sections.records = records();

    HostBlockSpec entries;
    entries.entries = {test_support::entryOf(Bytes(7, 0x11)), test_support::entryOf()};
    entries.headLength = 50;
    entries.secondArea = 12;
    entries.thirdArea = 3;
    entries.records = records();

    HostBlockSpec single;
    single.records = {test_support::buildStyleRecord(character(u"x"))};
    return {{"sections", test_support::buildHostBlock(sections)},
            {"leading entries", test_support::buildHostBlock(entries)},
            {"one record", test_support::buildHostBlock(single)}};
}

// The counterpart of the truncation test: uncut blocks must export with the same guard in place,
// otherwise code 1 for a cut block would prove nothing about the cut.
TEST(ExportGuardPage, ValidBlocksEndingAtAPageBoundaryExport) {
    for (const ValidBlock& block : validBlocks()) {
        fuzzing::ExportRequest request;
        request.guardHostBlock = true;
        const fuzzing::ExportOutcome outcome = fuzzing::exportHostData(block.bytes, request);
        EXPECT_EQ(outcome.code, 0) << block.name;
        EXPECT_FALSE(outcome.text.empty()) << block.name;
    }
}

TEST(ExportGuardPage, EveryTruncationIsBadInput) {
    for (const ValidBlock& block : validBlocks()) {
        // Starts at 1, so the empty block isn't covered here, and stops one byte short of the full
        // size, which is the valid case tested above.
        for (std::size_t length = 1; length < block.bytes.size(); ++length) {
            const Bytes cut(block.bytes.begin(), block.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            fuzzing::ExportRequest request;
            request.guardHostBlock = true;
            // Alternating by length exercises both outputs without doubling the number of exports:
            // even lengths go to memory, odd ones to a file.
            request.output = length % 2 == 0 ? fuzzing::Output::Memory : fuzzing::Output::File;
            const fuzzing::ExportOutcome outcome = fuzzing::exportHostData(cut, request);
            // ASSERT ends the test at the first bad length, so one fault doesn't repeat its
            // message for thousands of cuts.
            ASSERT_EQ(outcome.code, 1) << block.name << " cut to " << length << " of " << block.bytes.size();
            // A refused block must leave nothing behind: no stored result, no lock still held on
            // the host's block, and no partial text from records read before the cut.
            ASSERT_FALSE(outcome.stored);
            ASSERT_EQ(outcome.hostLocks, 0u);
            ASSERT_TRUE(outcome.text.empty());
        }
    }
}

}  // namespace
}  // namespace cssfilter
