// Which at-rules' blocks are read, and that each condition is worked out
// once though the reader and the flattening both ask.
#include "lower/rules/at_rule_blocks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lower/rules/rule_flattening.h"
#include "lower/syntax/css_parser.h"

namespace cssfilter::lower {
namespace {

// Small sheets go through parseStyleSheet, AtRuleBlocks and flattenRules to check which at-rule
// blocks are read and how often a condition is worked out. The parser asks through the
// readsAtRuleBlock callback, and the answer ends up in the rule's blockReadAnswer. The same
// AtRuleBlocks then goes to flattenRules, so a call counter that does not move between the two
// steps shows that nothing was evaluated twice. The DeclarationTest lambdas stand for what the
// filter can read, and three of the four tests count their calls.
struct BlockCase {
    const char* css;
    bool read;
};

TEST(AtRuleBlocks, ReadsMatchingMediaHoldingSupportsAndLayersOnly) {
    const BlockCase cases[] = {
        {"@media print { a { color: red } }", true},
        {"@MEDIA print { a { color: red } }", true},
        {"@media screen { a { color: red } }", false},
        {"@media (min-width: 10000px) { a { color: red } }", false},
        {"@supports (color: red) { a { color: red } }", true},
        {"@supports (colour: red) { a { color: red } }", false},
        {"@supports selector(a) { a { color: red } }", false},
        {"@layer base { a { color: red } }", true},
        {"@font-face { font-family: x }", false},
        {"@page { margin: 1in }", false},
    };
    // Looks at the name alone, so "(color: red)" passes and "(colour: red)" fails. A selector()
    // condition holds no declaration to test, and its row expects false.
    DeclarationTest readsColor = [](const Declaration& d) { return d.name == "color"; };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.css);
        const ParsedRules parsed = parseStyleSheet(c.css);
        ASSERT_EQ(parsed.rules.size(), 1u);
        // A new object for each row, so no answer can come from an earlier sheet.
        AtRuleBlocks blocks(LoweringOptions{}, readsColor);
        EXPECT_EQ(blocks.reads(parsed.rules[0]), c.read);
        // Asked again, the same.
        EXPECT_EQ(blocks.reads(parsed.rules[0]), c.read);
    }
}

TEST(AtRuleBlocks, WorksOutEachConditionOnceForTheReaderAndTheFlattening) {
    const std::string css =
        "@supports (color: red) { a { color: red } }\n"
        "b { color: blue }\n"
        "@supports (color: blue) { @supports (color: green) { i { color: green } } }\n"
        "@supports (width: 1px) { u { color: red } }\n"
        "@media print { @supports (color: gray) { s { color: gray } } }\n";
    int asked = 0;
    DeclarationTest readsColor = [&](const Declaration& d) {
        ++asked;
        return d.name == "color";
    };
    const LoweringOptions options;
    AtRuleBlocks blocks(options, readsColor);
    ParseOptions parsing;
    // Captures blocks by reference, so blocks must be built before the parse and live through it.
    parsing.readsAtRuleBlock = [&](const Rule& atRule) { return blocks.reads(atRule); };
    const ParsedRules parsed = parseStyleSheet(css, parsing);
    const int askedByTheReader = asked;
    // One call for each declaration in a condition: red, blue, green, 1px and gray. The nested
    // ones count too, because the blocks around them are read; the rule "b" and the print query
    // add none.
    EXPECT_EQ(askedByTheReader, 5);

    std::vector<DroppedPiece> dropped;
    const FlatRules flat = flattenRules(parsed.rules, blocks, dropped);
    EXPECT_EQ(asked, askedByTheReader);
    std::vector<std::string> selectors;
    for (const FlatRule& rule : flat.rules) selectors.emplace_back(rule.selectorText);
    EXPECT_EQ(selectors, (std::vector<std::string>{"a", "b", "i", "s"}));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].position.line, 4u);
    EXPECT_EQ(dropped[0].reason, "the condition asks for what the filter does not read");
}

// The reader keeps its answer in the rule, and the flattening takes it
// from there: the places of the rules play no part (a reader that notes
// none gives every rule the same).
TEST(AtRuleBlocks, TheReadersAnswerIsKeptInTheRule) {
    const std::string css =
        "@media print { a { color: red } }\n"
        "@media screen { b { color: red } }\n"
        "@supports (color: red) { i { color: red } }\n"
        "@font-face { font-family: x }\n";
    int asked = 0;
    DeclarationTest readsColor = [&](const Declaration& d) {
        ++asked;
        return d.name == "color";
    };
    AtRuleBlocks blocks(LoweringOptions{}, readsColor);
    ParseOptions parsing;
    parsing.readsAtRuleBlock = [&](const Rule& atRule) { return blocks.reads(atRule); };
    parsing.notesPositions = false;
    const ParsedRules parsed = parseStyleSheet(css, parsing);
    ASSERT_EQ(parsed.rules.size(), 4u);
    // The answers alternate, so rules that all carry the same position would show up at once if an
    // answer were looked up by place.
    const bool answers[] = {true, false, true, false};
    for (std::size_t i = 0; i < 4; ++i) {
        // Must stop the test here when there is no answer, since the next line dereferences the
        // optional.
        ASSERT_TRUE(parsed.rules[i].blockReadAnswer.has_value()) << i;
        EXPECT_EQ(*parsed.rules[i].blockReadAnswer, answers[i]) << i;
    }
    // Of the four at-rules only @supports has a declaration in its condition; the media queries
    // and @font-face are decided without the lambda.
    EXPECT_EQ(asked, 1);
    std::vector<DroppedPiece> dropped;
    const FlatRules flat = flattenRules(parsed.rules, blocks, dropped);
    EXPECT_EQ(asked, 1);
    std::vector<std::string> selectors;
    for (const FlatRule& rule : flat.rules) selectors.emplace_back(rule.selectorText);
    EXPECT_EQ(selectors, (std::vector<std::string>{"a", "i"}));
}

TEST(AtRuleBlocks, ASheetFlattenedWithoutTheReaderAskingWorksOutItsConditions) {
    const ParsedRules parsed = parseStyleSheet("@supports (color: red) { a { color: red } }");
    int asked = 0;
    // Counts the call and accepts the declaration in one expression, as the count is above zero
    // once raised.
    DeclarationTest readsAll = [&](const Declaration&) { return ++asked > 0; };
    AtRuleBlocks blocks(LoweringOptions{}, readsAll);
    std::vector<DroppedPiece> dropped;
    // The parse above had no readsAtRuleBlock callback, so the one call counted below comes from
    // the flattening itself.
    const FlatRules flat = flattenRules(parsed.rules, blocks, dropped);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(flat.rules.size(), 1u);
    EXPECT_EQ(flat.rules[0].selectorText, "a");
}

}  // namespace
}  // namespace cssfilter::lower
