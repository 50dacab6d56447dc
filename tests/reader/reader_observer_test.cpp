// What the reader tells an observer: every piece it drops, why, and where it
// stands in the original text (comments and control characters, which the
// reader removes, still count in the offsets).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "reader/reader_observer.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

// Parses small style sheets with an observer attached and compares, as text, what the observer was
// told. RecordingObserver turns each dropped piece into one string with the help of reasonName,
// and joined() strings them together in call order, so a table row checks the order of the reports
// as well as their content. Two more tests stand beside the table: one sums up each declaration
// through an observer of its own, the other compares the resulting sheet with and without an
// observer. Reports only accumulate, so each test makes a fresh observer.
const char* reasonName(DropReason reason) {
    switch (reason) {
        case DropReason::AtRuleSkipped: return "AtRuleSkipped";
        case DropReason::PreludeDiscarded: return "PreludeDiscarded";
        case DropReason::BlockWithoutSelectors: return "BlockWithoutSelectors";
        case DropReason::EmptyBlock: return "EmptyBlock";
        case DropReason::UnknownProperty: return "UnknownProperty";
        case DropReason::IncompleteDeclaration: return "IncompleteDeclaration";
        case DropReason::ValueRejected: return "ValueRejected";
        case DropReason::ShorthandWordUnused: return "ShorthandWordUnused";
    }
    // Reached only by a value that no case names. With no default in the switch, a compiler that
    // warns about unhandled enumerators can point to a newly added reason.
    return "?";
}

// Records each report as "Reason@offset[text]", with the property id when
// there is one: "ValueRejected@4[bold]#32".
class RecordingObserver : public ReaderObserver {
public:
    void dropped(const DroppedPiece& piece) override {
        std::string line = std::string(reasonName(piece.reason)) + "@" + std::to_string(piece.offset) + "[" +
                           reader_test::printable(piece.text) + "]";
        // Only -1 means that there is no property. Zero is a real id, as the "#0" of the
        // ShorthandWordUnused row shows, so a plain truth test would lose it.
        if (piece.property != -1) line += "#" + std::to_string(piece.property);
        reports.push_back(line);
    }
    // Gives an empty string when nothing was reported, which is what the rows expecting "" compare
    // with.
    std::string joined() const {
        std::string out;
        for (const auto& line : reports) out += (out.empty() ? "" : " ") + line;
        return out;
    }
    std::vector<std::string> reports;
};

struct ObserverCase {
    const char* name;
    // A view, not a copy: the text must outlive the test run, as the string literals in the table
    // do.
    std::string_view css;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ObserverCase.
void PrintTo(const ObserverCase& observerCase, std::ostream* os) { *os << reader_test::printable(observerCase.css); }

// The plain tests further down use the same suite name without a clash, because the table's rows
// run under the prefix "Cases/".
class ObserverReports : public testing::TestWithParam<ObserverCase> {};

TEST_P(ObserverReports, Exactly) {
    RecordingObserver observer;
    Stylesheet sheet;
    // Stops here if the parse is not complete, since the reports of a partial run would only
    // confuse the comparison.
    ASSERT_EQ(parseStyleSheet(GetParam().css, sheet, &observer), ScanOutcome::Complete);
    EXPECT_EQ(observer.joined(), GetParam().expected);
}

// The offset and the text of a report can belong to different places. In "p { color: red; color:
// bold }" the rejected value is "bold", but 16 is where the second "color" starts; only without a
// name, as in "p { : red }", does the offset point at the value, here 6. A shorthand reports once
// for each property it fails to set, so "margin: 0" gives four reports, all at offset 4, in the
// order 61, 58, 60, 59.
const ObserverCase kObserverCases[] = {
    {"NothingDropped", "p { color: red }", ""},
    {"AtRuleStatement", "@import url(a.css);\np { color: red }", "AtRuleSkipped@0[@import url(a.css)]"},
    {"AtRuleStatementAtTheEnd", "p{color:red} @import x", "AtRuleSkipped@13[@import x]"},
    {"AtRuleBlockReportedOnce", "@font-face { font-family: x; src: y }", "AtRuleSkipped@0[@font-face ]"},
    {"NestedAtRule", "@media print { p { color: red } }", "AtRuleSkipped@0[@media print ]"},
    {"StringInAPrelude", "a[title=\"x;y{\"] { color: red }", ""},
    {"AtSignInAString", "a[title='@x'] { color: red }", ""},
    {"SemicolonInAPrelude", "  a; b { color: red }", "PreludeDiscarded@2[a]"},
    {"PreludeWithoutABlock", "p { color: red } h1", "PreludeDiscarded@17[h1]"},
    {"StraySemicolonsAreNotPieces", "p { color: red };; /* end */ ", ""},
    {"BlockWithoutSelectors", "{ color: red }", "BlockWithoutSelectors@2[color: red ]"},
    {"EmptyBlock", "x, y {}", "EmptyBlock@0[x, y ]"},
    {"BlockOfWhiteSpace", "x, y { }", ""},
    {"BraceAtTheEnd", "p {", "EmptyBlock@0[p ]"},
    {"UnknownProperty", "p { colour: red; color: blue }", "UnknownProperty@4[colour]"},
    {"JoinedName", "p { font size: 12pt }", "UnknownProperty@4[fontsize]"},
    {"ValueRejected", "p { color: red; color: bold }", "ValueRejected@16[bold]#32"},
    {"ValueRejectedFromAShorthand", "p { margin: 0 }",
     "ValueRejected@4[0]#61 ValueRejected@4[0]#58 ValueRejected@4[0]#60 ValueRejected@4[0]#59"},
    {"ShorthandWordUnused", "p { background: url(a.png) red }", "ShorthandWordUnused@4[url(a.png)]#0"},
    {"FirstFamilyEmpty", "h1 { font-family: \"\", Arial }", "ValueRejected@5[\"\", Arial]#42"},
    {"FirstFamilyQuoted", "h1 { font-family: \"A B\", Arial }", ""},
    // Of a font shorthand's quoted family nothing is dropped; the families after it are.
    {"FontFamilyInQuotes", "h1 { font: 12pt 'Times New Roman', serif }", "ShorthandWordUnused@5[serif]#41"},
    {"FontFamilyInQuotesNotClosed", "h1 { font: 12pt 'Times New }", ""},
    {"NoColon", "p { color red; }", "IncompleteDeclaration@4[colorred]"},
    {"NoValue", "p { color: ; }", "IncompleteDeclaration@4[color]"},
    {"NoName", "p { : red }", "IncompleteDeclaration@6[red]"},
    // Offsets count the comments and line breaks that the reader drops.
    {"OffsetAfterACommentAndLineBreaks", "p {\n  /* c */\n  colour: red }", "UnknownProperty@16[colour]"},
    {"OffsetAfterACommentInsideTheBlock", "p { color: red; /* x */ colour: blue }", "UnknownProperty@24[colour]"},
    {"OffsetOfALaterRule", "a { color: red }\n\nb { colour: red }", "UnknownProperty@22[colour]"},
    {"OffsetOfAPreludeAfterAComment", "/* x */a; b { color: red }", "PreludeDiscarded@7[a]"},
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ObserverReports, testing::ValuesIn(kObserverCases),
                         [](const testing::TestParamInfo<ObserverCase>& info) { return std::string(info.param.name); });

// Every declaration as written is told once the reader is done with it,
// with what it kept and how many drops it caused.
TEST(ObserverReports, EveryDeclarationAsWritten) {
    class Declarations : public ReaderObserver {
    public:
        // Single drops are ignored here because the declaration's own report already carries their
        // count.
        void dropped(const DroppedPiece&) override {}
        void declarationRead(const ReadDeclaration& declaration) override {
            // Written as offset:kept/dropped, so "16:2/2" is the declaration at offset 16 with two
            // values kept and two drops.
            told += (told.empty() ? "" : " ") + std::to_string(declaration.offset) + ":" +
                    std::to_string(declaration.kept) + "/" + std::to_string(declaration.dropped);
        }
        std::string told;
    };
    Declarations observer;
    Stylesheet sheet;
    const std::string_view css =
        "p { color: red; margin: 1pt 0; colour: x; color; ; border: 1px wavy; font-family: \"\" }";
    ASSERT_EQ(parseStyleSheet(css, sheet, &observer), ScanOutcome::Complete);
    // The lone ";" at offset 49 is no declaration and leaves no entry between 42 and 51. Kept and
    // dropped count different things from the words written: "margin: 1pt 0" has two words but
    // gives 2/2, and "border: 1px wavy" gives 4/1.
    EXPECT_EQ(observer.told, "4:1/0 16:2/2 31:0/1 42:0/1 51:4/1 69:0/1");
}

// The observer only listens: the sheet is the same with and without it.
TEST(ObserverReports, DoNotChangeTheSheet) {
    // Mixes a skipped at-rule, an unknown property, a margin that is half rejected, a stray
    // semicolon, a block of white space and a block left open at the end, so the comparison covers
    // several ways of dropping text.
    const std::string_view css =
        "@media x { a { b: c } } p { colour: red; color: blue; margin: 0 1pt } ; h1 { } /* x */ h2 {";
    RecordingObserver observer;
    EXPECT_EQ(reader_test::readCss(css, &observer), reader_test::readCss(css));
    // Without a report the comparison above would prove nothing, so this makes sure that the
    // observer was really called.
    EXPECT_FALSE(observer.reports.empty());
}

}  // namespace
}  // namespace cssfilter
