// The scanner's grammar as the importer meets it: CSS text in, rules out.
// Preludes end at "{" or ";", blocks at their first "}", comments, HTML
// comment markers and control characters are dropped, at-rules skipped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <random>
#include <vector>

#include "base/invariant.h"
#include "reader/scanner.h"
#include "sheet_text.h"
#include "reader/reader_observer.h"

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

TEST_P(RejectedText, IsNotAStyleSheetAndAddsNothing) {
    Stylesheet sheet;
    EXPECT_EQ(parseStyleSheet(GetParam().css, sheet), ScanOutcome::NotAStyleSheet);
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

TEST(ParseStyleSheet, TextEndsAtItsFirstZeroByte) {
    Stylesheet sheet;
    EXPECT_EQ(parseStyleSheet("p { color: red }\0q { color: blue }"sv, sheet), ScanOutcome::Complete);
    EXPECT_EQ(reader_test::renderSheet(sheet), "p(1) { 32=red }");
}

TEST(ParseStyleSheet, OnlyCommentsAreCompleteWithNoRules) {
    Stylesheet sheet;
    EXPECT_EQ(parseStyleSheet("/* nothing */", sheet), ScanOutcome::Complete);
    EXPECT_TRUE(sheet.rules().empty());
}

TEST(ParseStyleSheet, AppendsToRulesAlreadyThere) {
    Stylesheet sheet;
    ASSERT_EQ(parseStyleSheet("p { color: red }", sheet), ScanOutcome::Complete);
    ASSERT_EQ(parseStyleSheet("h1 { color: blue }", sheet), ScanOutcome::Complete);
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

// The driver puts the state back after every block; a step taken without
// that is a fault of the caller, caught rather than scanned.
TEST(Scanner, StepAfterAFinishedBlockIsABrokenInvariant) {
    Scanner scanner;
    ASSERT_TRUE(scanner.setInput("p { a: b } q { c: d }"));
    scanner.scanStep();
    scanner.scanStep();
    ASSERT_EQ(scanner.scanState(), ScanState::BlockDone);
    EXPECT_THROW(scanner.scanStep(), InvariantBroken);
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
    ASSERT_EQ(parseStyleSheet(css, sheet), ScanOutcome::Complete);
    ASSERT_EQ(sheet.rules().size(), 20000u);
    EXPECT_EQ(sheet.rules().back()->selectors().front()->text(), ".c19999");
}

// The scanner against a literal reading of its grammar: one character at a
// time, comments and markers looked for at every position, strings and
// nested at-rule blocks followed as the grammar says. Both walk generated
// texts full of comment openers, HTML comment markers, hyphens, quotes,
// backslashes, control characters and braces, and must give the same steps:
// the same state and the same token after each one, with and without an
// observer, and every token character from the source offset the scanner
// notes for it.
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The grammar read literally, character by character.
class ReferenceScanner {
public:
    explicit ReferenceScanner(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    bool atEnd() const { return cursor_ >= text_.size(); }
    int state() const { return state_; }
    void setState(int state) { state_ = state; }
    const std::string& token() const { return token_; }

    void step() {
        token_.clear();
        if (state_ == 1) {
            while (!atEnd() && isSpace(text_[cursor_])) ++cursor_;
        }
        bool finished = false;
        while (!atEnd() && !finished) {
            skipComments();
            if (state_ == 1) {
                finished = prelude();
            } else if (state_ == 2 || state_ == 6) {
                block();
                finished = true;
            } else {
                finished = true;
            }
        }
    }

private:
    bool at(char c) const { return !atEnd() && text_[cursor_] == c; }

    void skipComments() {
        while (!atEnd() && text_.size() - cursor_ >= 2 && text_.substr(cursor_, 2) == "/*") {
            const std::size_t close = text_.find("*/", cursor_ + 2);
            cursor_ = close == std::string_view::npos ? text_.size() : close + 2;
        }
        if (text_.size() - cursor_ < 5) return;
        if (text_.substr(cursor_, 4) == "<!--") cursor_ += 4;
        if (text_.substr(cursor_, 3) == "-->") cursor_ += 3;
    }

    bool prelude() {
        token_.clear();
        while (!atEnd() && !at('{') && !at(';')) {
            skipComments();
            if (atEnd() || at('{') || at(';')) break;
            if (at('"') || at('\'')) {
                string();
                continue;
            }
            if (at('@')) state_ = 6;
            if (!isControlByte(text_[cursor_])) token_ += text_[cursor_];
            ++cursor_;
        }
        if (atEnd()) return true;
        if (state_ == 6 && at(';')) {
            ++cursor_;
            state_ = 1;
            if (at('}')) ++cursor_;
            return true;
        }
        if (at(';')) {
            ++cursor_;
            return false;
        }
        ++cursor_;
        if (state_ != 6) state_ = 2;
        return true;
    }

    void block() {
        token_.clear();
        int depth = 0;
        while (!atEnd()) {
            skipComments();
            if (atEnd()) break;
            if (at('}') && depth == 0) break;
            if (at('"') || at('\'')) {
                string();
                continue;
            }
            if (state_ == 6 && at('{')) ++depth;
            if (at('}')) --depth;
            keep(text_[cursor_++]);
        }
        state_ = 4;
        if (!atEnd()) ++cursor_;
    }

    void string() {
        const char quote = text_[cursor_];
        keep(text_[cursor_++]);
        while (!atEnd() && !at('\n') && !at('\r') && !at('\f')) {
            const char c = text_[cursor_++];
            keep(c);
            if (c == quote) return;
            if (c == '\\' && !atEnd()) keep(text_[cursor_++]);
        }
    }

    void keep(char c) {
        if (!isControlByte(c)) token_ += c;
    }

    std::string_view text_;
    std::size_t cursor_ = 0;
    int state_ = 1;
    std::string token_;
};

// Takes reports and drops them: only its presence matters.
class SilentObserver : public ReaderObserver {
public:
    void dropped(const DroppedPiece&) override {}
};

struct Step {
    int state;
    std::string token;
    bool operator==(const Step&) const = default;
};

std::vector<Step> referenceSteps(std::string_view text) {
    ReferenceScanner scanner(text);
    std::vector<Step> steps;
    do {
        scanner.step();
        steps.push_back({scanner.state(), scanner.token()});
        if (scanner.state() == 4) scanner.setState(1);
    } while (!scanner.atEnd());
    return steps;
}

// The scanner's steps; every token character must also come from the
// source offset the scanner notes for it.
std::vector<Step> scannerSteps(std::string_view text, bool observed) {
    SilentObserver observer;
    Scanner scanner(observed ? &observer : nullptr);
    scanner.setInput(text);
    scanner.setScanState(ScanState::ReadingPrelude);
    std::vector<Step> steps;
    do {
        scanner.scanStep();
        const std::string token(scanner.tokenText());
        steps.push_back({static_cast<int>(scanner.scanState()), token});
        for (std::size_t i = 0; i < token.size(); ++i) {
            const std::size_t offset = scanner.tokenOrigins().sourceOffset(i);
            EXPECT_TRUE(offset < text.size() && text[offset] == token[i])
                << "token character " << i << " of " << reader_test::printable(token);
        }
        if (scanner.scanState() == ScanState::BlockDone) scanner.setScanState(ScanState::ReadingPrelude);
    } while (!scanner.atEnd());
    return steps;
}

// Pieces that make the scanner look closer, and ordinary text between them.
const char* const kPieces[] = {
    "/", "*", "/*", "*/", "<", "!", "-", "--", "-->", "<!--", ">", "->", "{", "}", ";", "@",
    " ", "\n", "\t", "\r\n", "\f", "\x01", "\x7F", "a", "p", "h1", ":", "color: red", "\xE9", "\"", "'", "\\",
    "\\\"", "@media x {", "\"a}b\"",
};

std::string generatedText(std::mt19937& random, std::size_t pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i) text += kPieces[random() % std::size(kPieces)];
    return text;
}

void expectSameSteps(const std::string& text) {
    const std::vector<Step> expected = referenceSteps(text);
    ASSERT_EQ(scannerSteps(text, false), expected) << reader_test::printable(text);
    ASSERT_EQ(scannerSteps(text, true), expected) << reader_test::printable(text);
}

TEST(ScannerAgainstReference, ShortGeneratedTexts) {
    std::mt19937 random(20261222);
    for (int i = 0; i < 20000; ++i) expectSameSteps(generatedText(random, random() % 40));
}

// Blocks and preludes of several thousand bytes, with markers and line
// breaks among them.
TEST(ScannerAgainstReference, LongTokens) {
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        std::string text = "p" + std::string(4090 + random() % 12, 'x') + generatedText(random, 30);
        text += "{" + std::string(8185 + random() % 12, '-') + generatedText(random, 60) + "}";
        text += generatedText(random, 200);
        expectSameSteps(text);
    }
}

// The closer is recognised at its ">": the hyphens in front of it are
// looked at only from where the copy began.
TEST(ScannerAgainstReference, CloserNextToOtherMarkers) {
    for (const char* text : {"p{a-->b}   ", "p{a--->b}  ", "p{<!---->b} ", "p{/**/-->b} ", "p{x}-->   ",
                             "-->p{a}    ", "p{-->}     ", "p{a->}      ", "p{a-- >b}   ", "p{a\n-->b}  ",
                             "p{a-\n->b}  ", "p{-->", "p{a-->", "<!---->", "p{/*-->*/b}"}) {
        expectSameSteps(text);
    }
}

// Every byte value at every position of a prelude, of a block body and of
// a string in an at-rule block, with plain text of every length around it.
TEST(ScannerAgainstReference, EveryByteAtEveryWordPosition) {
    for (int value = 1; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        for (std::size_t before = 0; before < 18; ++before) {
            const std::size_t after = 17 - before;
            const std::string plainBefore(before, 'a');
            const std::string plainAfter(after, 'b');
            expectSameSteps(plainBefore + byte + plainAfter + "{x}");
            expectSameSteps("p{" + plainBefore + byte + plainAfter + "}q{y}");
            expectSameSteps("p{" + plainBefore + byte + byte + plainAfter + "}");
            expectSameSteps("@m{p{x:'" + plainBefore + byte + plainAfter + "'}}q{y}");
        }
    }
}

}  // namespace
}  // namespace cssfilter
