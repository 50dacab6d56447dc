// A value read token by token from its text must give the component values
// that building its list gives.
#include "lower/values/value_tokens.h"

#include <gtest/gtest.h>

#include <string>

#include "lower/syntax/css_parser.h"
#include "lowering_cases.h"
#include "support/corpus_files.h"

namespace cssfilter::lower {
namespace {

// The number and the two flags are written out beside the text, so that two tokens with the same
// source but read differently, say as an integer and not, do not pass as equal.
std::string describe(const ComponentValue& value) {
    return std::to_string(static_cast<int>(value.kind)) + ":" + std::to_string(static_cast<int>(value.token.kind)) + ":" +
           std::string(value.token.value) + ":" + std::to_string(value.token.number) + ":" +
           std::to_string(value.token.isInteger) + ":" + std::to_string(value.token.isIdHash) + ":" +
           std::string(value.source) + " ";
}

// Goes through the tokens without asking for the declaration's list. Callers check canRead()
// first. Each token is described before the next is asked for, so it need not last any longer.
std::string read(const Declaration& declaration) {
    std::string out;
    ValueTokens tokens(declaration);
    while (const ComponentValue* value = tokens.next()) out += describe(*value);
    return out;
}

// The same description taken from the list that value() gives, which read() has to match character
// for character.
std::string built(const Declaration& declaration) {
    std::string out;
    for (const ComponentValue& value : declaration.value()) out += describe(value);
    return out;
}

TEST(ValueTokens, ReadsOnlyValuesOfTokensThatWereReadPast) {
    const ParsedBlock block = parseBlockContents(
        "a: 1px solid #abc; b: rgb(1 2 3); c: [x]; d: {y}; e: url(x.png); f: 1px /* c */; g: 'a(b'");
    ASSERT_EQ(block.declarations.size(), 7u);
    EXPECT_TRUE(ValueTokens::canRead(block.declarations[0]));
    // These four are rgb(), [x], {y} and url(): each has an opening bracket in its text, and each
    // is refused. The comment in the sixth declaration, by contrast, does not stand in the way.
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_FALSE(ValueTokens::canRead(block.declarations[i])) << i;
    EXPECT_TRUE(ValueTokens::canRead(block.declarations[5]));
    // A "(" in a string is read the safe way, as a list.
    EXPECT_FALSE(ValueTokens::canRead(block.declarations[6]));

    // A declaration put together by hand has a name but was never read from a text, so there is
    // nothing to take tokens from and canRead() must say so.
    Declaration handMade;
    handMade.name = "width";
    EXPECT_FALSE(ValueTokens::canRead(handMade));
}

TEST(ValueTokens, GiveWhatTheBuiltListHolds) {
    // Values that are awkward to split but have no opening bracket, so that all of them must be
    // accepted: escapes, an exponent, signs, a comment between a and b, !important, closing
    // brackets without opening ones, and a string cut off by the line's end.
    const ParsedBlock block = parseBlockContents(
        "a: 1px  solid\\#abc #ABC; b: 1e3px -.5em +2 50%; c: a/**/b , c !important; d: \\31 0px \"s\" ;"
        "e: U+26 <!-- --> @x $ } ); f: 'unclosed\n; g: x");
    for (const Declaration& declaration : block.declarations) {
        SCOPED_TRACE(declaration.source);
        ASSERT_TRUE(ValueTokens::canRead(declaration));
        // Read first, then built: the tokenizer keeps nothing between.
        const std::string tokens = read(declaration);
        EXPECT_EQ(tokens, built(declaration));
    }
}

TEST(ValueTokens, AValueOfCommentsAloneHasNoTokens) {
    const ParsedBlock block = parseBlockContents("a: /* nothing */ ; b: x");
    ASSERT_EQ(block.declarations.size(), 2u);
    const Declaration& comments = block.declarations[0];
    // Either answer of canRead() is accepted here. The tokens are only made when it says yes, and
    // then there must be none, just as the built list is empty.
    EXPECT_TRUE(!ValueTokens::canRead(comments) || ValueTokens(comments).empty());
    EXPECT_TRUE(comments.value().empty());
    EXPECT_FALSE(ValueTokens(block.declarations[1]).empty());
}

void expectTokensAsBuilt(const std::string& css) {
    const ParsedRules parsed = parseStyleSheet(css);
    std::size_t count = 0;
    testing::forEachDeclaration(parsed.rules, [&](const Declaration& declaration) {
        // Values that cannot be read token by token are passed over and not counted.
        if (!ValueTokens::canRead(declaration)) return;
        const std::string tokens = read(declaration);
        EXPECT_EQ(tokens, built(declaration)) << declaration.source;
        ++count;
    });
    // The count takes in only values that were really compared, so a canRead() that refused nearly
    // everything would fail here instead of passing unnoticed.
    EXPECT_GT(count, 1000u);
}

TEST(ValueTokens, BootstrapsValuesReadAsTheyBuild) {
    CSSFILTER_READ_CORPUS_OR_SKIP(text, "bootstrap/dist/css/bootstrap.css");
    expectTokensAsBuilt(text);
}

TEST(ValueTokens, BulmasValuesReadAsTheyBuild) {
    CSSFILTER_READ_CORPUS_OR_SKIP(text, "bulma/css/bulma.css");
    expectTokensAsBuilt(text);
}

}  // namespace
}  // namespace cssfilter::lower
