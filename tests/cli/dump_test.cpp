// `cssfilter dump`: host data decoded for a person and as JSON, and data
// that stops making sense, told by the byte where it does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "command_runner.h"
#include "host_data_fixtures.h"
#include "base/little_endian.h"

namespace cssfilter_cli_test {
namespace {

using Json = nlohmann::json;

// Compared whole, so spacing and order count too. The byte numbers chain: the header ends at 12,
// "Strong" takes 288 bytes (274 fixed and 14 of name) up to 300, and "Cell" takes 421 up to 721.
// Inside "Cell", 300 + 274 + 10 gives the first attribute at 584; its 100 bytes lead to 684, then
// 20 to 704 and 17 to 721. A change to either fixture record shifts most of these.
const std::string kStrongAndCellDump = R"(importer block, 721 bytes
  totalBytes      721
  headerBytes     12
  recordCount     2

style 1 "Strong": character, 288 bytes at byte 12
  recordSize      288
  kind            2 (character)
  parentIndex     0 (none)
  nameBytes       14
  name            "Strong"
  charMask        0x00000004 fontWeight
  paraMask        0x00000000
  fontWeight      700 (bold)
  paraBackColor   none (0x50000000)

style 2 "Cell": paragraph, 421 bytes at byte 300
  recordSize      421
  kind            1 (paragraph)
  parentIndex     0 (none)
  nameBytes       10
  name            "Cell"
  charMask        0x00000080 textColor
  paraMask        0x00101001 alignment listStart keepBreakFlags
  textColor       #FF0000
  paraFlags       center; widow-orphan-2
  listStart       1
  paraBackColor   none (0x50000000)
  attributes
    display         table-cell  (type 1, code 19; 100 bytes at byte 584)
      frame at byte 600
        frameMask       0x00003959 border-left border-bottom padding-left padding-right color-left color-bottom frameBackColor verticalAlign
        borderWidths    left 1pt, bottom 2pt
        padding         left 1.5pt, right 1.5pt
        frameBackColor  #EEEEEE
        verticalAlign   middle
        borderColors    left #FF0000, bottom #0000FF
    margin-left     12pt  (type 4, code 4 twips, value 240; 20 bytes at byte 684)
    opacity         128 of 255  (type 23, code 0, value 128; 17 bytes at byte 704)
)";

// The corruption and cut-off cases below hold byte offsets into exactly this block, so the order
// and the sizes of the two records must stay as they are.
std::string strongAndCell() { return asText(importerBlockOf({strongStyle(), framedCellStyle()})); }

using DumpCommand = CommandTest;

TEST_F(DumpCommand, ShowsEveryMarkedFieldInHumanUnits) {
    const CommandResult r = runCommand({"dump"}, strongAndCell());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kStrongAndCellDump);
}

// The same two records now start at byte 66 instead of 12. The sizes still add up: the table at 24
// with its 751 bytes ends at 775, and so do the records, 66 + 288 + 421.
TEST_F(DumpCommand, ShowsTheContainerAroundTheRecords) {
    const CommandResult r = runCommand({"dump"}, asText(exportContainerOf({strongStyle(), framedCellStyle()})));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string head = R"(export container, 775 bytes
  version         1800
  sectionCount    1
  firstSection    14
  entryCount      0
  firstEntry      0
  layout          B (sections)
  section at byte 14
    nameUnits       0
    kind            2
    field4          0
    name            ""
    dataLength      0
  style table at byte 24
    tableSize       751
    headLength      34
    secondAreaLength 0
    thirdAreaLength 0
    recordCount     2
    firstRecord     66

style 1 "Strong": character, 288 bytes at byte 66
)";
    // Only the beginning is compared, up to the title of the first record; the record bodies are
    // left to the test of the importer block.
    EXPECT_EQ(r.out.substr(0, head.size()), head);
}

// A header that export would turn down is still decoded: dump ends with status 0 and puts the
// refusals into its output as notes.
TEST_F(DumpCommand, NotesWhatExportWouldRefuse) {
    cssfilter::test_support::HostBlockSpec spec;
    // One above the highest version that the note names, 1800.
    spec.version = 1900;
    spec.sections = {cssfilter::test_support::sectionOf(u"fonts", 3)};
    spec.records = {cssfilter::test_support::buildStyleRecord(strongStyle())};
    const CommandResult r = runCommand({"dump"}, asText(cssfilter::test_support::buildHostBlock(spec)));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("note: export refuses this header (version 900 to 1800, a section count above 0 and a first "
                         "section at 14 or more): error 10\n"),
              std::string::npos)
        << r.out;
    // The second note must appear as well, so the check of the sections goes on after the header
    // has been refused. Sections are counted from 1 here.
    EXPECT_NE(r.out.find("note: export refuses section 1: its kind is 3, not 2: error 1\n"), std::string::npos);
}

TEST_F(DumpCommand, JsonCarriesTheLayoutNamesOffsetsValuesAndTexts) {
    const CommandResult r = runCommand({"dump", "--json"}, strongAndCell());
    ASSERT_EQ(r.status, 0) << r.err;
    // ordered_json keeps the keys in the order they were written, where plain json would sort
    // them; the comparison of the key list below depends on that.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& item : doc.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"container", "bytes", "header", "styles", "notes", "error"}));
    EXPECT_EQ(doc["container"], "importer block");
    EXPECT_EQ(doc["header"]["totalBytes"],
              (nlohmann::ordered_json{{"offset", 0}, {"value", 721}, {"text", "721"}}));
    // The key is present even on success, with null as its value; the corrupted blocks below find
    // an object with a message there.
    EXPECT_TRUE(doc["error"].is_null());

    // An assertion that ends the test, because the lines below index into the array and operator[]
    // does not check the range.
    ASSERT_EQ(doc["styles"].size(), 2u);
    const auto& strong = doc["styles"][0];
    EXPECT_EQ(strong["name"], "Strong");
    EXPECT_EQ(strong["kind"], 2);
    EXPECT_EQ(strong["kindName"], "character");
    EXPECT_EQ(strong["fields"]["fontWeight"],
              (nlohmann::ordered_json{{"offset", 30}, {"value", 700}, {"text", "700 (bold)"}}));
    EXPECT_FALSE(strong["fields"].contains("fontSize"));  // its mask bit is clear

    const auto& cell = doc["styles"][1];
    // The raw value has red in its lowest byte, so 0xFF reads as #FF0000 in the text.
    EXPECT_EQ(cell["fields"]["textColor"]["value"], 0xFF);
    EXPECT_EQ(cell["fields"]["textColor"]["text"], "#FF0000");
    ASSERT_EQ(cell["attributes"].size(), 3u);
    const auto& display = cell["attributes"][0];
    EXPECT_EQ(display["attrType"], 1);
    EXPECT_EQ(display["typeName"], "display");
    EXPECT_EQ(display["attrCode"], 19);
    EXPECT_EQ(display["codeName"], "table-cell");
    // The display attribute has a frame in place of a single value, so its attrValue is null.
    EXPECT_TRUE(display["attrValue"].is_null());
    EXPECT_EQ(display["frame"]["frameMask"], 0x3959);
    // Raw widths are in twips, 20 to the point: 20 is the left 1pt and 40 the bottom 2pt. JSON
    // keeps all four sides, while the text dump lists just two.
    EXPECT_EQ(display["frame"]["fields"]["borderWidths"]["value"], (nlohmann::ordered_json{20, 0, 0, 40}));
    EXPECT_EQ(display["frame"]["fields"]["verticalAlign"]["text"], "middle");
    // 240 twips divided by 20 give the 12pt of the text.
    EXPECT_EQ(cell["attributes"][1]["attrValue"], 240);
    EXPECT_EQ(cell["attributes"][1]["text"], "12pt");
    EXPECT_EQ(cell["attributes"][2]["valueType"], 17);
    EXPECT_EQ(cell["attributes"][2]["attrValue"], 128);
}

// One overwritten number in an otherwise sound block, with the complaint it must cause.
struct Corruption {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::size_t offset;  // of a 32-bit value (16-bit when `narrow`)
    std::uint32_t value;
    bool narrow;
    std::string message;  // standard error after "cssfilter: dump: <stdin>: malformed host data at "
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Corruption; failures then show the case's name instead of its raw bytes.
void PrintTo(const Corruption& c, std::ostream* out) { *out << c.name; }

// Offsets in the block of strongAndCell(): records at 12 and 300, the second
// one's attribute records at 584 (display with frame), 684 and 704.
std::vector<Corruption> corruptions() {
    // The byte in a message is where the decoder stopped making sense of the data, not always the
    // one overwritten. A recordCount of 3, written at offset 8, is reported at 721, where a third
    // record would begin; a count of 1 is reported at 300, with 721 - 300 = 421 bytes left over.
    // Ends are start plus size: 12 + 5000 = 5012 and 584 + 1000 = 1584.
    return {
        {"RecordSizeBelowItsFixedPartAndName", 12, 100, false,
         "byte 12: expected recordSize of at least 288 (274 fixed bytes and nameBytes 14), found 100"},
        {"RecordSizePastTheBlock", 12, 5000, false,
         "byte 12: expected recordSize 5000 to end by byte 721, found a record ending at byte 5012, past the block's "
         "end at byte 721 (totalBytes)"},
        {"NameBytesPastTheRecord", 12 + 246, 0xFFFF, true,
         "byte 12: expected recordSize of at least 65809 (274 fixed bytes and nameBytes 65535), found 288"},
        {"AttrSizeBelowItsHead", 584, 8, false, "byte 584: expected attrSize of at least 16, found 8"},
        {"AttrSizePastTheRecord", 584, 1000, false,
         "byte 584: expected attrSize 1000 to end by the record's end at byte 721, found an attribute record ending "
         "at byte 1584"},
        {"AttrSizeWithoutRoomForItsValue", 704, 16, false,
         "byte 704: expected attrSize of at least 17 for valueType 17, found 16"},
        {"MoreRecordsThanTheBlockHolds", 8, 3, false,
         "byte 721: expected style record 3 with its 274-byte fixed part, found 0 bytes before the block's end at "
         "byte 721 (totalBytes)"},
        {"FewerRecordsThanTheBlockHolds", 8, 1, false,
         "byte 300: expected the block's end (totalBytes 721) after record 1, found 421 more bytes"},
        {"TotalBytesPastTheData", 0, 900, false,
         "byte 721: expected a block of 900 bytes (totalBytes), found only 721 bytes of data"},
        {"TotalBytesBelowTheHeader", 0, 8, false, "byte 0: expected totalBytes of at least 12, found 8"},
    };
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from CommandTest.
class CorruptedBlock : public CommandTest, public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptedBlock, IsDecodedUpToTheFaultWhichIsNamedByItsByte) {
    const Corruption& c = GetParam();
    Bytes block = importerBlockOf({strongStyle(), framedCellStyle()});
    // A 16-bit field gets a 16-bit write, since four bytes would also overwrite whatever follows
    // it.
    if (c.narrow) {
        cssfilter::writeU16(block, c.offset, static_cast<std::uint16_t>(c.value));
    } else {
        cssfilter::writeU32(block, c.offset, c.value);
    }
    const CommandResult text = runCommand({"dump"}, asText(block));
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, "cssfilter: dump: <stdin>: malformed host data at " + c.message + "\n");
    // rfind with position 0 asks whether the output starts with this title. The title says 721
    // even where totalBytes was changed to 900 or 8, so it gives the size of the data and not the
    // field.
    EXPECT_EQ(text.out.rfind("importer block, 721 bytes\n", 0), 0u) << text.out;

    // The JSON form must fail with the same status and standard error, yet still print a complete
    // document: parse would throw on one broken off at the fault.
    const CommandResult json = runCommand({"dump", "--json"}, asText(block));
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.err, text.err);
    const Json doc = Json::parse(json.out);
    // Here the message stands alone, without the command and input prefix that standard error puts
    // before it.
    EXPECT_EQ(doc["error"]["message"], c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptedBlock, ::testing::ValuesIn(corruptions()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DumpCommand, CutOffDataIsReportedWhereItEnds) {
    const std::string whole = strongAndCell();
    struct Cut {
        std::size_t size;
        std::string message;
    };
    // The sizes sit around the points where the expectation changes. With 12 bytes the header is
    // whole and record 1 is missing; with 400, record 2 has 400 - 300 = 100 of its 274 fixed
    // bytes; with 720 its fixed part is there, but the record would end at 721. totalBytes still
    // says 721 in these three, so the messages name the data's end as the limit.
    for (const Cut& cut : {
             Cut{0, "byte 0: expected a 14-byte container header, found 0 bytes before the data ends at byte 0"},
             Cut{7, "byte 0: expected a 14-byte container header, found 7 bytes before the data ends at byte 7"},
             Cut{11, "byte 0: expected a 12-byte importer block header, found 11 bytes before the data ends at byte 11"},
             Cut{12, "byte 12: expected style record 1 with its 274-byte fixed part, found 0 bytes before the "
                     "data's end at byte 12 (totalBytes says 721)"},
             Cut{400, "byte 300: expected style record 2 with its 274-byte fixed part, found 100 bytes before the "
                      "data's end at byte 400 (totalBytes says 721)"},
             Cut{720, "byte 300: expected recordSize 421 to end by byte 720, found a record ending at byte 721, past "
                      "the data's end at byte 720 (totalBytes says 721)"},
         }) {
        // All cuts share one test, so the trace tells which size failed; the EXPECT checks let the
        // remaining cuts run after a failure.
        SCOPED_TRACE(cut.size);
        const CommandResult r = runCommand({"dump"}, whole.substr(0, cut.size));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "cssfilter: dump: <stdin>: malformed host data at " + cut.message + "\n");
    }
}

}  // namespace
}  // namespace cssfilter_cli_test
