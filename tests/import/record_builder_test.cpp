// The record builder: the fields are written once, over the room begin()
// left.
#include "import/record_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "import/output_block.h"
#include "import/staging_buffer.h"
#include "model/stylesheet.h"

namespace cssfilter {
namespace {

namespace Rec = StyleRecord;

// Fixture in which each test drives one builder through begin(), changes to its fields, and then
// finish(), and checks the record as read back from the staging buffer's bytes.
class RecordBuilderTest : public ::testing::Test {
protected:
    // The name "p" as UTF-16LE with its zero unit.
    static constexpr std::array<std::uint8_t, 4> kName = {'p', 0, 0, 0};

    OutputBlock block_;
    // The members are initialised in declaration order, so the block must stay above the buffer
    // bound to it, and the builder below everything it is given.
    StagingBuffer staging_{block_};
    Stylesheet styleSheet_;
    ConvertedStyles converted_;
    RecordBuilder record_{staging_, styleSheet_, converted_};

    StyleRecordFields finishedFields() {
        // The fields reach the record's bytes only here, so reading them before finish() would
        // miss the changes.
        record_.finish();
        return readStyleRecordFields(staging_.currentRecord());
    }
};

TEST_F(RecordBuilderTest, BeginsWithTheImportDefaultsAndCountsItsBytes) {
    record_.begin("p", kName);
    StyleRecordFields expected = importDefaults();
    expected.nameBytes = 4;
    expected.recordSize = 278;
    // This call finishes the record, so it has to come before the checks on the raw bytes below.
    EXPECT_EQ(finishedFields(), expected);
    EXPECT_EQ(staging_.currentRecord().size(), 278u);
    EXPECT_EQ(staging_.currentRecord()[Rec::kName], 'p');
}

TEST_F(RecordBuilderTest, FieldsAreSerialisedAtTheEnd) {
    record_.begin("p", kName);
    record_.fields().fontWeight = 700;
    record_.addCharMask(Rec::CharMask::Weight);
    record_.appendIntAttribute(4, 4, 240);
    const StyleRecordFields fields = finishedFields();
    EXPECT_EQ(fields.fontWeight, 700);
    EXPECT_EQ(fields.charMask, Rec::CharMask::Weight);
    // The 278 bytes of a record named "p" plus the 20 of the attribute.
    EXPECT_EQ(fields.recordSize, 298u);
    EXPECT_EQ(record_.attributes().size(), 20u);
}

TEST_F(RecordBuilderTest, TakenFieldsKeepTheOwnSizeAndName) {
    StyleRecordFields other = importDefaults();
    other.kind = Rec::KindCharacter;
    other.fontSize = -240;
    // Neither value fits this record, so a plain copy of all fields would show up as 9999 or 40
    // instead of 278 and 4.
    other.recordSize = 9999;
    other.nameBytes = 40;
    record_.begin("p", kName);
    record_.takeFields(other);
    const StyleRecordFields fields = finishedFields();
    EXPECT_EQ(fields.kind, Rec::KindCharacter);
    EXPECT_EQ(fields.fontSize, -240);
    EXPECT_EQ(fields.recordSize, 278u);
    EXPECT_EQ(fields.nameBytes, 4);
}

}  // namespace
}  // namespace cssfilter
