// The block of records: one record per distinct selector text in the order
// met, duplicates merged into the first, records built in a 64000-byte
// staging buffer and moved into the block in flushes, records larger than
// the buffer, names too long for the 16-bit nameBytes field, and global
// memory failing at every step.
#include <gtest/gtest.h>

#include <string>

#include "hostdata/style_record.h"
#include "import_runner.h"

namespace cssfilter::test_support {
namespace {

namespace R = StyleRecord;

std::vector<std::u16string> namesOf(const ImportResult& result) {
    std::vector<std::u16string> names;
    for (const auto& record : result.decoded.records) names.push_back(record.name);
    return names;
}

class RecordBlockTest : public testing::Test {
protected:
    void SetUp() override { blocksBefore_ = platform_testing::liveGlobalBlocks(); }
    void TearDown() override {
        platform_testing::resetGlobalMemoryFailures();
        EXPECT_EQ(platform_testing::liveGlobalBlocks(), blocksBefore_) << "a block leaked";
    }

    // Imports with global memory failing after `successes` calls.
    static ImportResult importFailingAfter(const std::string& css, long successes) {
        return importCss(css, successes);
    }

private:
    std::size_t blocksBefore_ = 0;
};

TEST_F(RecordBlockTest, SameSelectorTwiceGivesOneRecordFromBothRules) {
    const ImportResult result = importCss("p { color: red }\np { color: blue; font-style: italic }");
    ASSERT_EQ(result.code, 0);
    ASSERT_EQ(result.decoded.records.size(), 1u);
    const DecodedRecord& record = result.decoded.records[0];
    EXPECT_EQ(record.u32(R::kTextColor), 0xFF0000u);
    EXPECT_EQ(record.u8(R::kItalic), 1);
    EXPECT_EQ(result.decoded.totalBytes, 12u + record.recordSize);
}

TEST_F(RecordBlockTest, RecordsInTheOrderTheirSelectorsAreMet) {
    const ImportResult result =
        importCss("h1, h2 { color: red }\np, h1 { color: blue }\nP { color: lime }\n"
                  "h2, p, p.x, *, #top { colour: red }");
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(namesOf(result), (std::vector<std::u16string>{u"h1", u"h2", u"p", u"P", u"p.x", u"*", u"#top"}));
    // h1 merges both of its rules, the later colour winning; P is not p.
    EXPECT_EQ(result.decoded.find(u"h1")->u32(R::kTextColor), 0xFF0000u);
    EXPECT_EQ(result.decoded.find(u"h2")->u32(R::kTextColor), 0x0000FFu);
    EXPECT_EQ(result.decoded.find(u"P")->u32(R::kTextColor), 0x00FF00u);
    EXPECT_EQ(result.decoded.find(u"p.x")->kind(), 0);
    EXPECT_TRUE(result.decoded.problems.empty());
}

// Two texts that convert to the same units are one style, built from the
// first, whichever of them is plain ASCII: here byte 0x81 converts to "?"
// (as a stray byte may in a multi-byte code page) or to "\xE9".
TEST_F(RecordBlockTest, TextsOfTheSameUnitsGiveOneRecordFromTheFirst) {
    struct Case {
        unsigned char byte;
        WCHAR unit;
        std::string css;
        std::vector<std::u16string> names;
        std::uint32_t firstColor;
    };
    constexpr std::uint32_t kRed = 0x0000FF;  // as the record holds it
    const Case cases[] = {
        {0x81, u'?', ".a\x81 { color: red }\n.a? { color: blue }", {u".a?"}, kRed},
        {0x81, u'?', ".a? { color: red }\n.a\x81 { color: blue }", {u".a?"}, kRed},
        {0x81, u'?', ".a\x81 { color: red }\n.a\x81\x81 { color: lime }\n.a? { color: blue }",
         {u".a?", u".a??"}, kRed},
        {0x81, u'\xE9', ".caf\x81 { color: red }\n.caf\xE9 { color: blue }", {u".caf\xE9"}, kRed},
        {0x81, u'\xE9', ".caf\xE9 { color: red }\n.caf\x81 { color: blue }", {u".caf\xE9"}, kRed},
        // Other units are other names.
        {0x81, u'?', ".a\x81 { color: red }\n.a { color: blue }\n.a?? { color: lime }",
         {u".a?", u".a", u".a??"}, kRed},
    };
    for (const Case& c : cases) {
        platform_testing::convertAnsiByteAs(c.byte, c.unit);
        const ImportResult result = importCss(c.css);
        platform_testing::resetAnsiConversion();
        ASSERT_EQ(result.code, 0) << c.css;
        EXPECT_EQ(namesOf(result), c.names) << c.css;
        ASSERT_FALSE(result.decoded.records.empty());
        EXPECT_EQ(result.decoded.records[0].u32(R::kTextColor), c.firstColor) << c.css;
    }
}

TEST_F(RecordBlockTest, ALaterRuleOfAConvertedNameStillFeedsItsRecord) {
    // The record for p is built when p is first met, from all rules for p.
    const ImportResult result = importCss("p { color: red } h1 { color: blue } p { margin-left: 10pt }");
    ASSERT_EQ(result.decoded.records.size(), 2u);
    const DecodedRecord& p = result.decoded.records[0];
    EXPECT_EQ(p.u32(R::kTextColor), 0x0000FFu);
    EXPECT_EQ(attrs(p), (std::vector<Attr>{{20, 4, 4, 3, 200}}));
}

// 1000 records of 286 bytes: 223 fit into the 64000-byte staging buffer
// (224 would need 64064), so the block receives them in 5 flushes. The
// block is allocated with the first batch (63790 bytes), doubles when a
// batch does not fit (127580, 255160, 510320; the fourth batch fits) and is
// cut to its 286012 used bytes at the end. With a lock per batch and one
// for the header that makes 11 global memory calls.
std::string thousandRules() {
    std::string css;
    for (int i = 0; i < 1000; ++i) css += "s" + std::to_string(10000 + i).substr(1) + " { color: red }\n";
    return css;
}

TEST_F(RecordBlockTest, ManyRecordsGoIntoTheBlockInFlushesInTheirOrder) {
    const ImportResult result = importCss(thousandRules());
    ASSERT_EQ(result.code, 0);
    EXPECT_TRUE(result.decoded.problems.empty());
    ASSERT_EQ(result.decoded.records.size(), 1000u);
    EXPECT_EQ(result.decoded.records.front().recordSize, 286u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(result.decoded.records[static_cast<std::size_t>(i)].name,
                  asciiName("s" + std::to_string(10000 + i).substr(1)));
    }
    EXPECT_EQ(result.blockSize, 12u + 1000u * 286u);
}

TEST_F(RecordBlockTest, FlushCountShowsInTheGlobalMemoryCalls) {
    const std::string css = thousandRules();
    const ImportResult tooFew = importFailingAfter(css, 10);
    EXPECT_EQ(tooFew.code, 3);
    EXPECT_FALSE(tooFew.blockStored);
    const ImportResult enough = importFailingAfter(css, 11);
    EXPECT_EQ(enough.code, 0);
    EXPECT_EQ(enough.block, importCss(css).block);
}

// A name of 32000 characters makes a record of 64276 bytes. The record
// before it is flushed first, then the buffer grows to fit it; the record
// after it flushes it in one piece.
TEST_F(RecordBlockTest, ARecordLargerThanTheStagingBufferStaysInOnePiece) {
    const std::string longName(32000, 'a');
    const std::string css = "p { color: red }\n" + longName + " { color: blue }\nq { color: lime }";
    const ImportResult result = importCss(css);
    ASSERT_EQ(result.code, 0);
    EXPECT_TRUE(result.decoded.problems.empty());
    EXPECT_EQ(namesOf(result), (std::vector<std::u16string>{u"p", asciiName(longName), u"q"}));
    EXPECT_EQ(result.decoded.records[1].nameBytes, 64002);
    EXPECT_EQ(result.decoded.records[1].recordSize, 274u + 64002u);
    EXPECT_EQ(result.decoded.records[1].u32(R::kTextColor), 0xFF0000u);

    // Flushes of p (the block is made), of the long record (it grows to
    // 64566 bytes) and of q (it doubles): 3 x 2 calls; then the cut to
    // 64844 bytes and the header lock.
    EXPECT_EQ(importFailingAfter(css, 7).code, 3);
    EXPECT_EQ(importFailingAfter(css, 8).code, 0);
}

TEST_F(RecordBlockTest, NamesBeyondTheSixteenBitNameFieldGetNoRecord) {
    // 32766 characters and the zero unit make 65534 bytes, the largest
    // even length that nameBytes holds; one character more does not fit.
    const std::string longest(32766, 'n');
    const std::string tooLong(32767, 'n');
    const ImportResult result =
        importCss("p { color: red }\n" + tooLong + " { color: blue }\n" + longest + " { color: lime }");
    ASSERT_EQ(result.code, 0);
    EXPECT_TRUE(result.decoded.problems.empty());
    EXPECT_EQ(namesOf(result), (std::vector<std::u16string>{u"p", asciiName(longest)}));
    EXPECT_EQ(result.decoded.records[1].nameBytes, 65534);

    const ImportResult only = importCss(tooLong + " { color: blue }");
    ASSERT_EQ(only.code, 0);
    EXPECT_EQ(only.block, (Bytes{12, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RecordBlockTest, EveryGlobalMemoryFailureIsOutOfMemoryAndLeavesNothing) {
    const std::string css = "p { color: red }\n" + std::string(32000, 'a') + " { color: blue }\nq { color: lime }";
    const std::size_t blocks = platform_testing::liveGlobalBlocks();
    for (long successes = 0; successes < 8; ++successes) {
        const ImportResult result = importFailingAfter(css, successes);
        EXPECT_EQ(result.code, 3) << successes;
        EXPECT_FALSE(result.blockStored) << successes;
        EXPECT_EQ(platform_testing::liveGlobalBlocks(), blocks) << successes;
    }
}

TEST_F(RecordBlockTest, FailuresOfSmallBlocksAndOfTheirLocks) {
    const std::string noRecords = ",{color:red}";
    EXPECT_EQ(importFailingAfter(noRecords, 0).code, 3);  // the 12-byte block
    EXPECT_EQ(importFailingAfter(noRecords, 1).code, 3);  // its lock
    EXPECT_EQ(importFailingAfter(noRecords, 2).code, 0);

    // One flush at the end: the block of exactly 12 + 278 bytes, its lock,
    // and the lock for the header.
    const std::string oneRecord = "p { color: red }";
    EXPECT_EQ(importFailingAfter(oneRecord, 2).code, 3);
    EXPECT_EQ(importFailingAfter(oneRecord, 3).code, 0);

    platform_testing::failGlobalLockAfter(0);
    HGLOBAL out = untouchedImportHandle();
    EXPECT_EQ(WF_Import(0, 0, "p { color: red }", &out, 0, 0), 3);
    platform_testing::resetGlobalMemoryFailures();
    EXPECT_EQ(out, untouchedImportHandle());
}

TEST_F(RecordBlockTest, ErrorsBeforeAnyBlockLeaveNothingEither) {
    platform_testing::failGlobalMemoryAfter(0);
    EXPECT_EQ(importCss("").code, 1);
    EXPECT_EQ(importCss("<html>").code, 9);
    EXPECT_EQ(importCss("/* */").code, 9);
}

}  // namespace
}  // namespace cssfilter::test_support
