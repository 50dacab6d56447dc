// The scanner's grammar as the importer meets it: CSS text in, rules out.
// Preludes end at "{" or ";", blocks at their first "}", comments, HTML
// comment markers and control characters are dropped, at-rules skipped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "reader/scanner.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

using namespace std::string_view_literals;
using reader_test::readCss;

struct SheetCase {
    const char* name;
    std::string_view css;
    const char* expected;
};

void PrintTo(const SheetCase& sheetCase, std::ostream* os) { *os << reader_test::printable(sheetCase.css); }

std::string caseName(const testing::TestParamInfo<SheetCase>& info) { return info.param.name; }

class ScannerGrammar : public testing::TestWithParam<SheetCase> {};

TEST_P(ScannerGrammar, GivesTheseRules) {
    EXPECT_EQ(readCss(GetParam().css), GetParam().expected) << reader_test::printable(GetParam().css);
}

const SheetCase kGrammarCases[] = {
    {"OneRule", "p { color: red }", "p(1) { 32=red }"},
    {"RulesStaySeparate", "p{color:red}p{color:blue}", "p(1) { 32=red }\np(1) { 32=blue }"},
    {"BlockOpenAtTheEnd", "p { color: red", "p(1) { 32=red }"},
    {"BlockOpenAtTheEndAfterSpace", "p { color: red \n", "p(1) { 32=red }"},
    // A quoted string is one piece: its braces, ";", "@" and comment
    // openers are text, which the declaration parser then filters as usual.
    {"BraceInsideAString", "p { font-family: \"a}b\"; color: red }", "p(1) { 42=ab; 32=red }"},
    {"SemicolonInsideAStringKeepsThePrelude", "a[href=\"x;y\"] { color: red }", "a[href=\"x;y\"](1) { 32=red }"},
    {"BraceInASelectorString", "a[title='{'] { color: red } p { color: blue }",
     "a[title='{'](1) { 32=red }\np(1) { 32=blue }"},
    {"EscapedQuote", "p { voice-family: \"\\\"}\\\"\"; color: red } q { color: blue }",
     "p(1) { 32=red }\nq(1) { 32=blue }"},
    {"SingleQuotedEscapes", "p { x: '\\'}' } q { color: blue }", "p(1) { }\nq(1) { 32=blue }"},
    {"AtSignInAString", "a[title=\"@x\"] { color: red }", "a[title=\"@x\"](1) { 32=red }"},
    {"CommentOpenerInAString", "p { font-family: \"/*\" } q { color: blue } /* */",
     "p(1) { 42=/ }\nq(1) { 32=blue }"},
    {"HtmlMarkerInAString", "p { font-family: \"<!--\" }", "p(1) { 42=-- }"},
    // A string that is not closed ends at a line break (which is then
    // dropped as a control character) or with the text.
    {"StringCutByALineBreak", "p { font-family: \"a}\n; color: red } q { color: blue }",
     "p(1) { 42=a; 32=red }\nq(1) { 32=blue }"},
    {"StringOpenAtTheEnd", "p { color: red; x: \"}", "p(1) { 32=red }"},
    {"EscapedLineBreakContinuesAString", "p { x: \"a\\\n}\" } q { color: blue }", "p(1) { }\nq(1) { 32=blue }"},
    // An at-rule's block ends at the "}" that balances its "{".
    {"AtRuleWithNestedBlocks", "@media print { p { color: red } h1 { color: blue } } h2 { color: green }",
     "h2(1) { 32=green }"},
    {"AtRuleNestedTwoDeep", "@supports (x) { @media print { p { color: red } } } h2 { color: green }",
     "h2(1) { 32=green }"},
    {"CommentWithABraceInAnAtRule", "@media print { /* } */ p { color: red } } h2 { color: green }",
     "h2(1) { 32=green }"},
    {"StringWithABraceInAnAtRule", "@font-face { src: \"}\" } h2 { color: green }", "h2(1) { 32=green }"},
    {"AtRuleBlockOpenAtTheEnd", "p { color: red } @media print { h1 { color: blue }", "p(1) { 32=red }"},
    {"OrdinaryBlockEndsAtItsFirstBrace", "p { color: red; q { color: blue } } h1 { color: green }",
     "p(1) { 32=red }\n} h1(1) { 32=green }"},
    {"AtRuleStatement", "@import url(a.css); p { color: red }", "p(1) { 32=red }"},
    {"AtRuleStatementSkipsAClosingBrace", "@charset \"x\";} p { color: red }", "p(1) { 32=red }"},
    {"AtRuleStatementAtTheEnd", "p { color: red } @import url(a.css)", "p(1) { 32=red }"},
    {"AtRuleBlock", "@font-face { font-family: x } p { color: red }", "p(1) { 32=red }"},
    {"AtSignInsideAPrelude", "a@b { color: red } p { color: blue }", "p(1) { 32=blue }"},
    {"SemicolonInAPreludeDiscardsIt", "a; b { color: red }", "b(1) { 32=red }"},
    {"StraySemicolons", ";;p { color: red };", "p(1) { 32=red }"},
    {"PreludeWithoutABlock", "p { color: red } h1", "p(1) { 32=red }"},
    {"BlockWithoutSelectors", "{ color: red } p { color: blue }", "p(1) { 32=blue }"},
    {"PreludeOfACommaOnly", ",{ color: red }", "{ 32=red }"},
    {"PreludeOfACommaAndASpace", ", { color: red }", " (1) { 32=red }"},
    {"PreludeOfOneSpace", "p{color:red}/**/ {color:blue}", "p(1) { 32=red }\n (1) { 32=blue }"},
    {"LineBreakJoinsSelectorWords", "h1\nh2 { color: red }", "h1h2(1) { 32=red }"},
    {"TabJoinsValueWords", "p { margin:1px\t2px }", "p(1) { 61=1px2px; 58=1px2px; 60=1px2px; 59=1px2px }"},
    {"CommentsAroundTheBraces", "p /* a */ { /* b */ color: /* c */ red /* d */ }", "p(1) { 32=red }"},
    {"CommentInsideWords", "h/**/1 { co/* x */lor: r/**/ed }", "h1(1) { 32=red }"},
    {"CommentBeforeTheFirstRule", "/* header */\np { color: red }", "p(1) { 32=red }"},
    {"UnclosedComment", "p { color: red } /* h1 { color: blue }", "p(1) { 32=red }"},
    {"SlashStarSlashOpensAComment", "/*/ p { color: red } */ h1 { color: blue }", "h1(1) { 32=blue }"},
    {"CommentsBackToBack", "/* a *//* b */p { color: red }", "p(1) { 32=red }"},
    {"HtmlCommentAroundTheSheet", "<!--\np { color: red }\n-->\n", "p(1) { 32=red }"},
    {"HtmlCommentCloserBetweenRules", "p { color: red } --> h1 { color: blue }", "p(1) { 32=red }\nh1(1) { 32=blue }"},
    {"HtmlCommentOpenerInAPrelude", "h1 <!-- { color: red }", "h1(1) { 32=red }"},
    // Closer tests need five characters left: at the very end it stays text.
    {"HtmlCommentCloserTooNearTheEnd", "p { color: red }-->", "p(1) { 32=red }"},
    // Only the step that reads a prelude skips the white space in front of
    // it: a block of nothing but white space is a body, which gives a rule
    // without declarations; a block with nothing at all gives none.
    {"EmptyBlock", "p {}", ""},
    {"BlockOfOneSpace", "p { }", "p(1) { }"},
    {"BlockOfWhiteSpace", "p {  \n }", "p(1) { }"},
    {"BlockOfACommentAndASpace", "p { /* x */ }", "p(1) { }"},
    {"BlockOfAComment", "p {/* x */}", ""},
    {"SpaceBeforeTheDeclarations", "p {  \t color: red }", "p(1) { 32=red }"},
    {"BraceAtTheEnd", "p {", ""},
    {"BraceAndSpaceAtTheEnd", "p {   ", "p(1) { }"},
    {"OnlyWhiteSpaceAndComments", " /* a */ \n/* b */\t", ""},
    {"ControlCharactersAndDelete", "p\x01\x7F { co\x02lor: red }", "p(1) { 32=red }"},
    {"HighBytesInASelector", "p\xE9 { color: red }", "p\xE9(1) { 32=red }"},
    {"TextEndsAtTheFirstZeroByte", "p { color: red }\0h1 { color: blue }"sv, "p(1) { 32=red }"},
    {"LeadingSpaceBeforeHtml", " <html>p { color: red }", "<html>p(1) { 32=red }"},
    {"ShortHtmlStart", "<htm", ""},
    {"ShortDoctypeStart", "<!doctyp", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScannerGrammar, testing::ValuesIn(kGrammarCases), caseName);

struct RejectCase {
    const char* name;
    std::string_view css;
};

class RejectedText : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectedText, ReturnsMinusOneAndAddsNothing) {
    Stylesheet sheet;
    EXPECT_EQ(parseStyleSheet(GetParam().css, sheet), -1);
    EXPECT_TRUE(sheet.rules().empty());
}

const RejectCase kRejectCases[] = {
    {"Empty", ""},
    {"ZeroByteFirst", "\0p { color: red }"sv},
    {"HtmlTag", "<html><style>p { color: red }</style>"},
    {"HtmlTagInUpperCase", "<HTML><STYLE>p { color: red }</STYLE>"},
    {"HtmlTagAlone", "<Html"},
    {"Doctype", "<!doctype html>"},
    {"DoctypeInUpperCase", "<!DOCTYPE html>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RejectedText, testing::ValuesIn(kRejectCases),
                         [](const testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

TEST(ParseStyleSheet, NullTextIsEmpty) {
    Stylesheet sheet;
    EXPECT_EQ(parseStyleSheet(static_cast<const char*>(nullptr), sheet), -1);
}

TEST(ParseStyleSheet, NarrowTextOverloadReadsToTheZero) {
    Stylesheet sheet;
    EXPECT_EQ(parseStyleSheet("p { color: red }", sheet), 0);
    EXPECT_EQ(reader_test::renderSheet(sheet), "p(1) { 32=red }");
}

TEST(ParseStyleSheet, OnlyCommentsGiveZeroAndNoRules) {
    Stylesheet sheet;
    EXPECT_EQ(parseStyleSheet("/* nothing */", sheet), 0);
    EXPECT_TRUE(sheet.rules().empty());
}

TEST(ParseStyleSheet, AppendsToRulesAlreadyThere) {
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet("p { color: red }", sheet), 0);
    ASSERT_EQ(parseStyleSheet("h1 { color: blue }", sheet), 0);
    EXPECT_EQ(reader_test::renderSheet(sheet), "p(1) { 32=red }\nh1(1) { 32=blue }");
}

// The scanner's steps one by one: which state each step leaves and what it
// collected.
TEST(Scanner, StepsThroughPreludeBlockAndAtRule) {
    Scanner scanner;
    ASSERT_TRUE(scanner.setInput("  p\n.x { a: b } @media { c: d }"));
    scanner.scanStep();
    EXPECT_EQ(scanner.scanState(), ScanState::ReadingRuleBlock);
    EXPECT_EQ(scanner.tokenText(), "p.x ");
    scanner.scanStep();
    EXPECT_EQ(scanner.scanState(), ScanState::BlockDone);
    EXPECT_EQ(scanner.tokenText(), " a: b ");
    scanner.setScanState(ScanState::ReadingPrelude);
    scanner.scanStep();
    EXPECT_EQ(scanner.scanState(), ScanState::ReadingAtRuleBlock);
    EXPECT_EQ(scanner.tokenText(), "@media ");
    scanner.scanStep();
    EXPECT_EQ(scanner.scanState(), ScanState::BlockDone);
    EXPECT_EQ(scanner.tokenText(), " c: d ");
    EXPECT_TRUE(scanner.atEnd());
}

TEST(Scanner, AtRuleLeftOpenAtTheEndStaysInItsState) {
    Scanner scanner;
    ASSERT_TRUE(scanner.setInput("@import x"));
    scanner.scanStep();
    EXPECT_EQ(scanner.scanState(), ScanState::ReadingAtRuleBlock);
    EXPECT_TRUE(scanner.atEnd());
}

TEST(Scanner, SkipCommentsTakesCommentsThenHtmlMarkers) {
    Scanner scanner;
    ASSERT_TRUE(scanner.setInput("/* a *//* b */<!---->xyz"));
    scanner.skipComments();
    EXPECT_EQ(scanner.cursor(), std::string_view("/* a *//* b */<!---->").size());
}

TEST(Scanner, SkipCommentsLeavesACommentAfterAnHtmlMarker) {
    Scanner scanner;
    ASSERT_TRUE(scanner.setInput("<!--/* a */"));
    scanner.skipComments();
    EXPECT_EQ(scanner.cursor(), 4u);
}

TEST(Scanner, ManyRulesInOneLongText) {
    // A long text of many small rules: every rule arrives, none is merged.
    std::string css;
    for (int i = 0; i < 20000; ++i) css += ".c" + std::to_string(i) + "{color:red}\n";
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet(css, sheet), 0);
    ASSERT_EQ(sheet.rules().size(), 20000u);
    EXPECT_EQ(sheet.rules().back()->selectors().front()->text(), ".c19999");
}

}  // namespace
}  // namespace cssfilter
