// The sheet as written, declaration by declaration: read one declaration
// at a time, it must give exactly what the reader gives for the whole
// sheet, and say where each piece stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "cli/host/output_encoding.h"
#include "cli/preview/source_sheet.h"
#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"
#include "support/corpus_files.h"

namespace cssfilter::cli {
namespace {

using Report = std::tuple<int, std::size_t, std::string, int>;  // reason, offset, text, property

// Collects what the reader reports while it parses a whole sheet, in a form that can be compared
// with the drops and counts gathered from SourceSheet.
class Recorder : public ReaderObserver {
public:
    void dropped(const DroppedPiece& piece) override {
        // The reader hands over text in the ANSI code page, while ReaderDrop is compared as it
        // stands, so the text is turned into UTF-8 here. The reason becomes an int to fit the
        // tuple.
        reports.emplace_back(static_cast<int>(piece.reason), piece.offset, utf8OfAnsi(piece.text),
                             piece.property);
    }
    void declarationRead(const ReadDeclaration& declaration) override {
        tally.countDeclaration(declaration.kept, declaration.dropped);
    }
    std::vector<Report> reports;
    ReaderTally tally;
};

// Sorts its own copy, because the two sides gather drops in different orders: the helper below
// takes those of the sheet first and then goes rule by rule. Duplicates stay, so a drop reported
// once too often still shows.
std::vector<Report> sorted(std::vector<Report> reports) {
    std::sort(reports.begin(), reports.end());
    return reports;
}

// The preview's reading of `text` against the reader's own.
void expectSameAsTheReader(const std::string& text) {
    Stylesheet sheet;
    Recorder recorder;
    const ScanOutcome outcome = parseStyleSheet(text, sheet, &recorder);
    const SourceSheet source(text);
    ASSERT_EQ(source.readable, outcome == ScanOutcome::Complete);
    // Must be fatal: the loop below uses one index for both lists of rules.
    ASSERT_EQ(source.rules.size(), sheet.rules().size());

    std::vector<Report> drops;
    // Built from the separate declarations, as a check on source.tally(), which is compared with
    // the reader's tally as well.
    ReaderTally ruleByRule;  // the declarations counted as read one at a time
    const auto note = [&drops](const ReaderDrop& d) {
        drops.emplace_back(static_cast<int>(d.reason), d.position.offset, d.text, d.property);
    };
    for (const ReaderDrop& drop : source.sheetDrops) note(drop);
    for (std::size_t r = 0; r < source.rules.size(); ++r) {
        const Rule& rule = *sheet.rules()[r];
        std::vector<std::string> selectors;
        for (const auto& selector : rule.selectors()) selectors.push_back(utf8OfAnsi(selector->text()));
        EXPECT_EQ(source.rules[r].selectors, selectors) << "rule " << r;

        std::vector<std::pair<int, std::string>> kept;
        std::vector<std::pair<int, std::string>> expected;
        for (const auto& declaration : source.declarationsOfRule(r)) {
            for (const auto& k : declaration.kept) kept.emplace_back(k.property, k.value);
            for (const ReaderDrop& drop : declaration.drops) note(drop);
            // A declaration not marked as read stays out of the tally, but what it kept and
            // dropped is still compared.
            if (declaration.read) ruleByRule.countDeclaration(declaration.kept.size(), declaration.drops.size());
        }
        // Order matters here, unlike for the drops: kept declarations must match the reader's one
        // by one, with values in UTF-8.
        for (const auto& d : rule.declarations()) expected.emplace_back(d->property, utf8OfAnsi(d->value));
        EXPECT_EQ(kept, expected) << "rule " << r;
    }
    EXPECT_EQ(sorted(drops), sorted(recorder.reports));
    // The counts are the reader's, whichever way the declarations are read.
    const auto counted = [](const ReaderTally& t) {
        // As a vector, the four counts are compared in one go, and a mismatch prints them all.
        return std::vector<std::size_t>{t.declarations, t.keptWhole, t.keptInPart, t.dropped};
    };
    // The tallies are compared only for a sheet that was read to the end; rules and drops are
    // compared either way.
    if (source.readable) {
        EXPECT_EQ(counted(source.tally()), counted(recorder.tally));
        EXPECT_EQ(counted(ruleByRule), counted(recorder.tally));
    }
}

TEST(SourceSheet, ReadsLikeTheReaderPieceByPiece) {
    // Besides ordinary rules, these cover nested blocks, stray semicolons, comments between
    // tokens, bytes above 0x7F, and text that ends inside a block or before one.
    const std::string texts[] = {
        "p { color: red; margin: 0 }",
        "h1, h2.note , *.x { font: bold 12pt Arial, serif; border: 1px solid bogus; colour: red }",
        "@import url(a.css); p { color: red } @media print { p { color: blue } q { x: y } }",
        "a { } b {} { color: red } c { color: red; ; : ; margin-left: } d; e { color: red !important }",
        "<!-- p { font-family: \"A; B\"; color: #ABC } -->",
        "p /* c */ { /* d */ color: /* e */ red; /* f */ }\n\tq\n{\tMARGIN-TOP:\n10px }",
        "s { text-decoration: underline blink wobble; list-style: square inside none extra }",
        "t { font-family: caf\xE9, \"na\xEFve\"; color: \x80red }",
        "u { color: red",
        "v",
    };
    for (const auto& text : texts) {
        // Names the input in each failure, since the checks sit in a helper shared by all the
        // texts.
        SCOPED_TRACE(text);
        expectSameAsTheReader(text);
    }
}

TEST(SourceSheet, ReadsTheBundledExampleAndTheCorpusCopyLikeTheReader) {
    const std::filesystem::path example = std::filesystem::path(CSSFILTER_SOURCE_DIR) / "examples" / "report.css";
    std::ifstream in(example, std::ios::binary);
    // The example may be missing, and is then passed over; the fixture below is read in any case,
    // so the test always compares something.
    if (in) {
        SCOPED_TRACE(example.string());
        expectSameAsTheReader(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    SCOPED_TRACE("normalize.css");
    expectSameAsTheReader(cssfilter_test::readFixtureFile("corpus/normalize.css"));
}

// Every rule the reader keeps is found with its block, on every real
// style sheet there is.
TEST(SourceSheet, ReadsEveryCorpusFileLikeTheReader) {
    const std::filesystem::path corpus = cssfilter_test::corpusDir();
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus.string();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        // The extension is compared exactly, so a file ending in .CSS is passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".css") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        SCOPED_TRACE(entry.path().string());
        expectSameAsTheReader(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

TEST(SourceSheet, RejectsWhatTheReaderRejects) {
    EXPECT_FALSE(SourceSheet("").readable);
    EXPECT_FALSE(SourceSheet("<HTML><style>p{color:red}</style>").readable);
    EXPECT_FALSE(SourceSheet("<!DOCTYPE html>").readable);
    // One leading blank is enough to make the text readable, so the refusal depends on how the
    // text begins, not on markup somewhere in it.
    EXPECT_TRUE(SourceSheet(" <html>").readable);
}

TEST(SourceSheet, KeepsEachDeclarationAsWrittenWithItsPlace) {
    // Columns count from 1, and a tab counts as one: two blanks put color at column 3, and a
    // single tab puts margin at column 2.
    const SourceSheet sheet("p {\n  color: /* red? */ red;\n\tmargin : 0 ;\n  colour: x\n}\n");
    ASSERT_EQ(sheet.rules.size(), 1u);
    const auto declarations = sheet.declarationsOfRule(0);
    ASSERT_EQ(declarations.size(), 3u);

    EXPECT_EQ(declarations[0].text, "color:  red");  // the comment is gone, its blanks stay
    EXPECT_EQ(declarations[0].propertyName(), "color");
    EXPECT_EQ(declarations[0].valueText(), "red");
    EXPECT_EQ(declarations[0].position.line, 2u);
    EXPECT_EQ(declarations[0].position.column, 3u);

    EXPECT_EQ(declarations[1].text, "margin : 0");  // the tab before it was a control character
    EXPECT_EQ(declarations[1].position.line, 3u);
    EXPECT_EQ(declarations[1].position.column, 2u);
    EXPECT_TRUE(declarations[1].kept.empty());
    EXPECT_EQ(declarations[1].drops.size(), 4u);  // one per side: a bare 0 is no length

    ASSERT_EQ(declarations[2].drops.size(), 1u);
    EXPECT_EQ(declarations[2].drops[0].reason, DropReason::UnknownProperty);
    EXPECT_EQ(declarations[2].drops[0].position.line, 4u);
}

TEST(SourceSheet, GathersTheRulesOfOneSelectorOnceEach) {
    // The first rule names h1 twice but gives its declaration once, so h1 ends up with two
    // declarations, not three, in the order of the sheet.
    const SourceSheet sheet("h1, h1 { color: red } h2 { color: blue } h1 { margin-top: 1pt }");
    const auto declarations = sheet.declarationsOf("h1");
    ASSERT_EQ(declarations.size(), 2u);
    EXPECT_EQ(declarations[0].text, "color: red");
    EXPECT_EQ(declarations[1].text, "margin-top: 1pt");
    EXPECT_TRUE(sheet.declarationsOf("h3").empty());
    EXPECT_TRUE(sheet.declarationsOf("H1").empty());  // names match byte for byte
}

TEST(SourceSheet, TellsWhatItDropsOutsideDeclarations) {
    // Each of the first three lines causes one drop, expected in the order of the text, and leaves
    // no rule behind; only q becomes a rule.
    const SourceSheet sheet("@import x;\np {}\n{ color: red }\nq { color: red }");
    std::vector<DropReason> reasons;
    for (const auto& drop : sheet.sheetDrops) reasons.push_back(drop.reason);
    EXPECT_EQ(reasons, (std::vector<DropReason>{DropReason::AtRuleSkipped, DropReason::EmptyBlock,
                                                DropReason::BlockWithoutSelectors}));
    EXPECT_EQ(sheet.sheetDrops[1].position.line, 2u);
    EXPECT_EQ(sheet.rules.size(), 1u);
}

}  // namespace
}  // namespace cssfilter::cli
