// WF_Import at extreme sizes and values: a 50 MB style sheet, a million
// small rules, a hundred thousand distinct selectors (each its own record),
// selector names at and beyond what a record's 16-bit name length can hold,
// numbers of 400 digits in every property, UTF-16 text with lone surrogates.
// Every block that comes back passes the checks the fuzz targets make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/block_checks.h"
#include "fuzz/fuzz_cases.h"
#include "fuzz/harness.h"
#include "hostdata/importer_block.h"
#include "base/little_endian.h"
#include "hostdata/style_record.h"
#include "hostile/extreme_sizes.h"
#include "reader/keywords.h"

namespace cssfilter {
namespace {

namespace Rec = StyleRecord;

std::uint32_t recordCount(const fuzzing::Bytes& block) { return readU32(block, ImporterBlock::kRecordCount); }

fuzzing::ImportOutcome importChecked(const std::string& text) {
    const fuzzing::ImportOutcome outcome = fuzzing::importText(text.c_str());
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(fuzzing::checkImporterBlock(outcome.block), "");
    return outcome;
}

// s0, s1, ... x { border-left-width, margin, padding-left declarations }
std::string sharedRule(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "s" + std::to_string(i) + ",";
    text += "x{";
    for (std::size_t i = 0; i < count; ++i) {
        text += i % 3 == 0 ? "border-left-width:1pt;" : i % 3 == 1 ? "margin:1pt;" : "padding-left:2pt;";
    }
    return text + "border-left-style:solid}";
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text.append(piece);
    return text;
}

TEST(ImportExtremes, FiftyMegabyteSheetOfOneRule) {
    const std::string text = "p { font-family: " + std::string(50u << 20, 'f') + "; color: red }";
    const fuzzing::ImportOutcome outcome = importChecked(text);
    ASSERT_EQ(recordCount(outcome.block), 1u);
    // The face name is cut to the 32 bytes the record has.
    EXPECT_EQ(readU8(outcome.block, ImporterBlock::kHeaderBytes + Rec::kFaceName + 31), 'f');
}

TEST(ImportExtremes, MillionSmallRulesOfOneName) {
    const std::size_t count = hostile::extremeCount(1'000'000);
    const fuzzing::ImportOutcome outcome = importChecked(repeated("p{color:red}", count) + "p{color:#00FF00}");
    ASSERT_EQ(recordCount(outcome.block), 1u);
    EXPECT_EQ(readU32(outcome.block, ImporterBlock::kHeaderBytes + Rec::kTextColor), 0x00FF00u);
}

// Every selector its own record: the duplicate-name test and the output
// block stay linear in the number of records.
TEST(ImportExtremes, HundredThousandDistinctSelectors) {
    const std::size_t count = hostile::extremeCount(100'000);
    std::string oneRule;
    for (std::size_t i = 0; i < count; ++i) oneRule += "s" + std::to_string(i) + ",";
    // Every name once more: duplicates produce nothing.
    for (std::size_t i = 0; i < count; i += 7) oneRule += "s" + std::to_string(i) + ",";
    oneRule += "{color:red}";
    EXPECT_EQ(recordCount(importChecked(oneRule).block), count);
}

// One rule with many selectors and many declarations: every name's record
// comes from the same declarations, which are converted once for the rule.
TEST(ImportExtremes, ManySelectorsSharingManyDeclarations) {
    const std::size_t count = hostile::extremeCount(100'000);
    EXPECT_EQ(recordCount(importChecked(sharedRule(count)).block), count + 1);
}

// The same, where every name also has a small rule of its own, so that no
// two names match the same rules: the large rule is still merged and cut
// down once, not once per name.
TEST(ImportExtremes, ManySelectorsSharingManyDeclarationsEachWithARuleOfItsOwn) {
    const std::size_t count = hostile::extremeCount(100'000);
    std::string text = sharedRule(count);
    for (std::size_t i = 0; i < count; ++i) text += "s" + std::to_string(i) + "{z-index:1}";
    EXPECT_EQ(recordCount(importChecked(text).block), count + 1);
}

std::string styleName(const fuzzing::Bytes& block) {
    const std::size_t record = ImporterBlock::kHeaderBytes;
    const std::uint16_t nameBytes = readU16(block, record + Rec::kNameBytes);
    std::string name;
    for (std::size_t unit = 0; unit + 1 < nameBytes / 2u; ++unit) {
        name.push_back(static_cast<char>(readU16(block, record + Rec::kName + 2 * unit)));
    }
    return name;
}

// A name of 32766 characters takes the largest nameBytes, 65534; a longer
// one can't be described by a record and makes none.
TEST(ImportExtremes, SelectorNamesAtTheLimitOfARecord) {
    for (std::size_t length : {32766u, 32767u, 40000u, 100000u}) {
        const std::string name(length, 'n');
        const fuzzing::ImportOutcome outcome = importChecked(name + " { color: red } q { color: blue }");
        if (length <= 32766) {
            ASSERT_EQ(recordCount(outcome.block), 2u) << length;
            EXPECT_EQ(readU16(outcome.block, ImporterBlock::kHeaderBytes + Rec::kNameBytes), 2 * length + 2);
            EXPECT_EQ(styleName(outcome.block), name);
        } else {
            EXPECT_EQ(recordCount(outcome.block), 1u) << length;
            EXPECT_EQ(styleName(outcome.block), "q") << length;
        }
    }
}

// Every property with numbers of 400 digits in every form: lengths that no
// 16- or 32-bit field can hold, colour components, integers, opacities.
// Whatever is kept, the records stay well formed, also after a round trip.
TEST(ImportExtremes, FourHundredDigitNumbersInEveryProperty) {
    const std::string d(400, '9');
    const std::vector<std::string> values = {
        d, d + "pt", "-" + d + "px", d + "." + d + "em", d + "%", "." + d + "in", d + "cm", d + "mm", d + "pc",
        "-" + d + "pt", "-" + d + "em", "-" + d + "%", "#" + d, "rgb(" + d + "," + d + "," + d + ")",
        "rgb(" + d + "%,-" + d + "%,0%)", "rgba(1,2,3," + d + ")", "rgba(1,2,3,-" + d + ")",
        d + "pt " + d + "pt " + d + "pt " + d + "pt", d + "pt solid red", "1e" + d, "-" + d, "0." + d,
    };
    std::string text;
    for (std::int16_t id = 0; id <= 102; ++id) {
        for (std::size_t v = 0; v < values.size(); ++v) {
            const std::string declaration = std::string(propertyName(id)) + ": " + values[v];
            const std::string suffix = std::to_string(id) + "_" + std::to_string(v);
            text += "p" + suffix + " { " + declaration + " }\n";
            text += "td" + suffix + " { " + declaration + "; border-left-style: solid; display: table-cell }\n";
            text += "s" + suffix + " { " + declaration + "; display: inline }\n";
        }
    }
    const fuzzing::ImportOutcome outcome = importChecked(text);
    EXPECT_EQ(recordCount(outcome.block), 3u * 103u * values.size());
    EXPECT_EQ(fuzzing::checkRoundTrip(ConstBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())),
              "");
}

std::string utf16Text(std::u16string_view units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes + std::string(2, '\0');
}

// High and low surrogates alone, in the wrong order, at the very end, and
// in names, values and comments: each is one character the code page lacks.
TEST(ImportExtremes, Utf16WithLoneSurrogates) {
    const std::u16string texts[] = {
        u"p\xD800 { color: red }",
        u"p { color: red } q\xDC00 { color: blue }",
        u"p\xDC00\xD800 { font-family: \xD83D }",
        u"/* \xDBFF */ p { color: red }\xD800",
        u"p { color: red }\xDFFF",
        std::u16string(1000, u'\xD800') + u"{ color: red }",
    };
    for (const std::u16string& text : texts) {
        for (bool bigEndian : {false, true}) {
            const std::string bytes = utf16Text(text, bigEndian);
            const fuzzing::ImportOutcome outcome = fuzzing::importText(bytes.c_str());
            EXPECT_EQ(outcome.code, 0);
            EXPECT_EQ(fuzzing::checkImporterBlock(outcome.block), "");
            EXPECT_GE(recordCount(outcome.block), 1u);
        }
        const std::string littleUnits = utf16Text(text, false).substr(2);
        EXPECT_EQ(fuzzing::checkUtf16Import(ConstBytes(reinterpret_cast<const std::uint8_t*>(littleUnits.data()),
                                                       littleUnits.size() - 2)),
                  "");
    }
}

}  // namespace
}  // namespace cssfilter
