// Which records export converts: named ones of the paragraph or character
// kind, but the first of those named "[NORMAL]".
#include "export/exported_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host_block_builder.h"

namespace cssfilter {
namespace {

using test_support::Bytes;
using test_support::StyleFields;

StyleFields style(std::u16string name, std::uint16_t kind = StyleRecord::KindParagraph) {
    StyleFields fields;
    fields.name = std::move(name);
    fields.kind = kind;
    return fields;
}

// Lays the records end to end and notes where each one starts. The indexes that come back count
// every record, the skipped ones too.
std::vector<std::size_t> exportedOf(const std::vector<StyleFields>& styles) {
    Bytes bytes;
    std::vector<std::size_t> starts;
    for (const StyleFields& fields : styles) {
        starts.push_back(bytes.size());
        const Bytes record = test_support::buildStyleRecord(fields);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // One start more than there are records: the last entry is the end of the last record. Without
    // styles it is the only entry, 0.
    starts.push_back(bytes.size());
    return exportedRecordIndexes(StyleRecords(bytes, starts, true));
}

TEST(ExportedStyles, NamedStylesOfEitherKind) {
    StyleFields unnamed = style(u"");
    StyleFields oneByteName = style(u"a");
    oneByteName.nameBytes = 1;
    EXPECT_EQ(exportedOf({style(u"p"), unnamed, style(u"c", StyleRecord::KindCharacter), oneByteName,
                          style(u"n", 0), style(u"k", 3), style(u"q")}),
              (std::vector<std::size_t>{0, 2, 6}));
}

TEST(ExportedStyles, OnlyTheFirstNormalStyleOfAnExportedKindIsLeftOut) {
    // Record 0 has kind 0, so it does not use up the exception. Record 2 does, in mixed case and
    // as a character style; record 3 then comes too late for it, and record 4 has a space more.
    EXPECT_EQ(exportedOf({style(u"[NORMAL]", 0), style(u"p"), style(u"[nOrMaL]", StyleRecord::KindCharacter),
                          style(u"[NORMAL]"), style(u"[NORMAL] ")}),
              (std::vector<std::size_t>{1, 3, 4}));
}

TEST(ExportedStyles, ANameTooShortForNormalIsNotReadAsIt) {
    StyleFields cut = style(u"[NORMAL]");
    // Eight name bytes are too few for the comparison, so this one is exported although its units
    // spell the name. Nine are enough, and that record uses up the exception before the third.
    cut.nameBytes = 8;
    StyleFields nine = style(u"[NORMAL]");
    nine.nameBytes = 9;
    EXPECT_EQ(exportedOf({cut, nine, style(u"[NORMAL]")}), (std::vector<std::size_t>{0, 2}));
}

TEST(ExportedStyles, NoRecordsNoStyles) { EXPECT_TRUE(exportedOf({}).empty()); }

}  // namespace
}  // namespace cssfilter
