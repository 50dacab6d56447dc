// The reader of modern CSS against the public css-parsing-tests cases (JSON
// pairs of input and expected tree, their README describes the format),
// beside the corpus, and a few cases of its own for what those do not show:
// positions, source views, nesting, depth.
//
// The cases follow a 2013 draft of the syntax. Where today's nesting-aware
// parser reads a case otherwise, the case is named below with the reason;
// these differences of representation are bridged for every case alike:
// - white space at both ends of a prelude or a declaration's value is
//   dropped (the current parser trims a value; a prelude is compared
//   trimmed since the old trees keep it and ours keep the selector text);
// - the old match tokens ("~=", "|=", "^=", "$=", "*=", "||") are two
//   delimiters today;
// - a block's contents are compared as component values of its source text,
//   since the old trees keep a block raw;
// - errors are counted, not placed: the parser reports problems beside the
//   tree.
#include "lower/syntax/css_parser.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lower/rules/nesting.h"
#include "lower/syntax/corpus_sheets.h"
#include "support/corpus_files.h"

namespace cssfilter::lower {
namespace {

using nlohmann::json;

// The public cases lie in a directory beside the corpus, so both are found from one configured
// place, and runCases names the full path when a file is absent.
std::filesystem::path parsingTestsDir() { return cssfilter_test::corpusDir().parent_path() / "css-parsing-tests"; }

// Gives nullopt when the file cannot be opened, which runCases turns into a skipped test. A file
// that opens but holds malformed JSON makes json::parse throw, so a damaged copy fails the test
// instead of passing as absent.
std::optional<json> readCases(const std::string& name) {
    std::ifstream in(parsingTestsDir() / name);
    if (!in) return std::nullopt;
    return json::parse(in);
}

// The number part of a numeric token's text.
std::string numberText(std::string_view source) {
    // Everything before `i` belongs to the number. Each step below moves `i` on only when the
    // characters ahead really continue a number, so what is left over is the unit or "%": "3e+2px"
    // gives "3e+2" and "10%" gives "10".
    std::size_t i = 0;
    auto digits = [&] {
        while (i < source.size() && source[i] >= '0' && source[i] <= '9') ++i;
    };
    if (i < source.size() && (source[i] == '+' || source[i] == '-')) ++i;
    digits();
    // A dot belongs to the number just when a digit follows it. The digits before it may be
    // missing, since digits() can take none: ".5" is taken whole.
    if (i + 1 < source.size() && source[i] == '.' && source[i + 1] >= '0' && source[i + 1] <= '9') {
        ++i;
        digits();
    }
    if (i < source.size() && (source[i] == 'e' || source[i] == 'E')) {
        // `at` looks past the "e" and its sign while `i` stays put, because an "e" without digits
        // starts a unit. "1em" stops at "1" and "-2e" at "-2", whereas "1e3" moves `i` to the "e"
        // position's digits and takes all three characters.
        std::size_t at = i + 1;
        if (at < source.size() && (source[at] == '+' || source[at] == '-')) ++at;
        if (at < source.size() && source[at] >= '0' && source[at] <= '9') {
            i = at;
            digits();
        }
    }
    return std::string(source.substr(0, i));
}

// Declared ahead because toJsonList calls toJson for each value, and toJson in turn handles the
// children of functions and blocks.
json toJson(const ComponentValue& value);

// Starts from json::array() because a default json is null: an empty list must come out as [] to
// equal the [] of an expected tree.
json toJsonList(const ComponentValues& values) {
    json list = json::array();
    for (const ComponentValue& value : values) list.push_back(toJson(value));
    return list;
}

// Writes one token in the form the cases use: most as an array with a tag first, punctuation and
// white space as a bare string. Brackets that open a block are not listed, since toJson writes the
// blocks themselves.
json tokenToJson(const ComponentValue& value) {
    const Token& token = value.token;
    // Builds [tag, text, value, "integer" or "number"], and a dimension adds its unit at the end:
    // "3e+2px" becomes ["dimension", "3e+2", 300, "number", "px"]. The text is kept beside the
    // value because the cases check both.
    auto numeric = [&](const char* kind) {
        json out = {kind, numberText(value.source), token.number, token.isInteger ? "integer" : "number"};
        if (token.kind == TokenKind::Dimension) out.push_back(token.value);
        return out;
    };
    switch (token.kind) {
    case TokenKind::Ident: return {"ident", token.value};
    case TokenKind::Function: return {"function", token.value};
    case TokenKind::AtKeyword: return {"at-keyword", token.value};
    case TokenKind::Hash: return {"hash", token.value, token.isIdHash ? "id" : "unrestricted"};
    case TokenKind::String: return {"string", token.value};
    case TokenKind::BadString: return {"error", "bad-string"};
    case TokenKind::Url: return {"url", token.value};
    case TokenKind::BadUrl: return {"error", "bad-url"};
    case TokenKind::Delim: return token.value;
    case TokenKind::Number: return numeric("number");
    case TokenKind::Percentage: return numeric("percentage");
    case TokenKind::Dimension: return numeric("dimension");
    case TokenKind::Whitespace: return " ";
    case TokenKind::Cdo: return "<!--";
    case TokenKind::Cdc: return "-->";
    case TokenKind::Colon: return ":";
    case TokenKind::Semicolon: return ";";
    case TokenKind::Comma: return ",";
    // A closing bracket that reaches this point as a token of its own closed no block, and the
    // cases write such a bracket as an error. Being an error node, it is what withoutErrors and
    // errorCount look for in the expected trees.
    case TokenKind::CloseSquare: return {"error", "]"};
    case TokenKind::CloseParen: return {"error", ")"};
    case TokenKind::CloseCurly: return {"error", "}"};
    default: return "?";
    }
}

// A function becomes ["function", name, children...] and a block ["{}", children...], with the
// children directly after the head instead of in a list of their own. So f(1) gives ["function",
// "f", ["number", "1", 1, "integer"]]. normalized relies on the same layout for where the children
// start.
json toJson(const ComponentValue& value) {
    if (value.kind == ComponentValue::Kind::Token) return tokenToJson(value);
    json out = json::array();
    if (value.kind == ComponentValue::Kind::Function) {
        out = {"function", value.token.value};
    } else {
        out.push_back(value.token.kind == TokenKind::OpenCurly ? "{}"
                      : value.token.kind == TokenKind::OpenSquare ? "[]"
                                                                   : "()");
    }
    for (const ComponentValue& child : value.children) out.push_back(toJson(child));
    return out;
}

// Works on its own copy and takes " " entries off both ends, that being how tokenToJson writes
// white space. Entries between other values stay: [" ", a, " ", b, " "] becomes [a, " ", b]. A
// list of nothing but white space ends up empty, which the emptiness checks allow for.
json trimmed(json list) {
    while (!list.empty() && list.back() == " ") list.erase(list.size() - 1);
    while (!list.empty() && list.front() == " ") list.erase(0);
    return list;
}

// Calling value() here also exercises building the value on first use, so these cases check the
// lazily built list and not just where the declaration ends.
json declarationToJson(const Declaration& declaration) {
    return {"declaration", declaration.name, trimmed(toJsonList(declaration.value())), declaration.important};
}

// The block is parsed again from its source into plain component values, not taken from the rule's
// declarations and nested rules. A rule that has no block gets null, which is distinct from the []
// of an empty block. The block keeps the white space at its ends, as normalized does on the
// expected side.
json ruleToJson(const Rule& rule) {
    json block = rule.hasBlock ? toJsonList(parseComponentValueList(rule.blockSource).values) : json(nullptr);
    if (rule.kind == Rule::Kind::At) return {"at-rule", rule.atName, trimmed(toJsonList(rule.prelude())), block};
    return {"qualified rule", trimmed(toJsonList(rule.prelude())), block};
}

// Checks for emptiness before looking at item[0], so that an empty list is simply no error.
bool isError(const json& item) { return item.is_array() && !item.empty() && item[0] == "error"; }

// The old trees in today's terms (see the file's comment).
json normalized(const json& expected);

// Copies the first `from` entries as they stand, those being the tag and possibly a name, and
// translates the rest. One old entry can become two, or none, so the result may differ in length
// from the input.
json normalizedList(const json& list, std::size_t from) {
    json out = json::array();
    for (std::size_t i = 0; i < from; ++i) out.push_back(list[i]);
    for (std::size_t i = from; i < list.size(); ++i) {
        const json& item = list[i];
        // Splits an old match token into its two characters: "~=" becomes "~" and "=". Just bare
        // strings in a list of values come here. The text of a string token such as ["string",
        // "||"] is not split, because normalized returns such a leaf whole.
        if (item.is_string() && item.get<std::string>().size() == 2 && item.get<std::string>()[1] != '-' &&
            std::string("~=|=^=$=*=||").find(item.get<std::string>()) != std::string::npos) {
            out.push_back(std::string(1, item.get<std::string>()[0]));
            out.push_back(std::string(1, item.get<std::string>()[1]));
        } else if (isError(item) && item[1].get<std::string>().rfind("eof-in-", 0) == 0) {
            // An unfinished token at the end is no error in today's trees.
        } else {
            out.push_back(normalized(item));
        }
    }
    return out;
}

// Tells a tagged node from a plain list of nodes. Looking at whether the first entry is a string
// is not enough, since a list may begin with a delimiter: [":", ["ident", "a"]] is a list,
// ["ident", "a"] a node. Hence the set of known tags.
bool isNode(const json& item) {
    static const std::set<std::string> kinds = {
        "declaration", "at-rule", "qualified rule", "function", "{}", "[]", "()", "ident", "at-keyword",
        "hash", "string", "url", "error", "number", "percentage", "dimension", "unicode-range"};
    return item.is_array() && !item.empty() && item[0].is_string() && kinds.count(item[0]) != 0;
}

json normalized(const json& expected) {
    // The expected tree of a whole file or list has no tag, so each of its entries is translated.
    // Strings, numbers, booleans and null pass through unchanged.
    if (!isNode(expected)) {
        if (expected.is_array()) return normalizedList(expected, 0);
        return expected;
    }
    std::string kind = expected[0];
    if (kind == "declaration")
        return {"declaration", expected[1], trimmed(normalizedList(expected[2], 0)), expected[3]};
    // A null block is kept as null, matching what ruleToJson writes for an at-rule without a
    // block. The prelude is trimmed on both sides; the block on neither.
    if (kind == "at-rule")
        return {"at-rule", expected[1], trimmed(normalizedList(expected[2], 0)),
                expected[3].is_null() ? expected[3] : normalizedList(expected[3], 0)};
    if (kind == "qualified rule")
        return {"qualified rule", trimmed(normalizedList(expected[1], 0)), normalizedList(expected[2], 0)};
    // The children of a function start after its tag and name, at index 2, and those of a block
    // after its tag alone, at index 1. Starting too early would treat a function's name as a
    // value.
    if (kind == "function") return normalizedList(expected, 2);
    if (kind == "{}" || kind == "[]" || kind == "()") return normalizedList(expected, 1);
    // What remains are leaves such as identifiers, strings, numbers and errors, whose entries are
    // plain data and must not be translated.
    return expected;
}

// Drops errors at the top level of the list alone. Errors inside a function or block stay and are
// compared, because tokenToJson writes those in the same place.
json withoutErrors(const json& list) {
    json out = json::array();
    for (const json& item : list)
        if (!isError(item)) out.push_back(item);
    return out;
}

// expectList calls this with the tree as read from the case file, before normalizedList leaves out
// the "eof-in-" entries, so those count too when they stand at the top level.
std::size_t errorCount(const json& list) {
    std::size_t count = 0;
    for (const json& item : list) count += isError(item) ? 1 : 0;
    return count;
}

// Searches the dumped text of the tree, which finds the tag at whatever depth it stands. Such
// cases are left out because tokenToJson writes no node with that tag.
bool mentionsUnicodeRange(const json& expected) { return expected.dump().find("\"unicode-range\"") != std::string::npos; }

// Numbers compare by value within a relative 1e-9; everything else exactly.
bool sameTree(const json& actual, const json& expected) {
    // The test for equality comes first because it settles equal infinities, whose difference
    // would be NaN. Otherwise the allowed distance grows with the larger number: around 1000 it is
    // 0.000001. Integers and floating-point numbers are compared as doubles, so 1000 equals
    // 1000.0.
    if (actual.is_number() && expected.is_number()) {
        double a = actual.get<double>();
        double e = expected.get<double>();
        return a == e || std::fabs(a - e) <= 1e-9 * std::fmax(std::fabs(a), std::fabs(e));
    }
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!sameTree(actual[i], expected[i])) return false;
        return true;
    }
    // Reached by strings, booleans, null and pairs of differing types; an array set against
    // something else is unequal here.
    return actual == expected;
}

using SkipList = std::map<std::string, std::string>;  // input → why the case is not compared

// Runs every case of `file` through `parse` (input → our tree as JSON and
// the number of problems reported, or -1 when the entry point does not
// count them).
template <typename Parse>
void runCases(const std::string& file, const SkipList& skips, Parse parse) {
    // GTEST_SKIP returns from this function, so a test that calls it should do nothing after the
    // call that needs the cases to have run.
    std::optional<json> cases = readCases(file);
    if (!cases) GTEST_SKIP() << "css-parsing-tests not on this machine: " << (parsingTestsDir() / file).string();
    std::size_t compared = 0;
    // The file is one flat array of alternating inputs and expected trees, hence the step of two.
    // The bound on i + 1 keeps a last input without a partner from being read past the end.
    for (std::size_t i = 0; i + 1 < cases->size(); i += 2) {
        std::string input = (*cases)[i];
        const json& expected = (*cases)[i + 1];
        if (skips.count(input) != 0 || mentionsUnicodeRange(expected)) continue;
        // Dumping the input as JSON escapes line breaks and control characters, so the failing
        // case stays readable on one line.
        SCOPED_TRACE(file + ": " + json(input).dump());
        // The callable makes its own checks. A failing ASSERT_ inside it returns from that one
        // call, so the remaining cases still run and report.
        parse(input, expected);
        ++compared;
    }
    // Without this, a file that is empty or whose cases are all skipped would pass without having
    // tested anything.
    EXPECT_GT(compared, 0u);
}

// Errors are taken out of the expected tree but not out of `actual`, so a parser that put an error
// among its rules or declarations would fail here. A negative `problems` leaves out the count and
// still compares the tree.
void expectList(const json& actual, const json& expected, long problems) {
    EXPECT_TRUE(sameTree(actual, withoutErrors(normalized(expected))))
        << "actual:   " << actual.dump() << "\nexpected: " << withoutErrors(normalized(expected)).dump();
    if (problems >= 0) {
        EXPECT_EQ(static_cast<std::size_t>(problems), errorCount(expected));
    }
}

// Errors stay in the expected tree for this entry point: a bad string or a stray closing bracket
// is itself a value in the list, and tokenToJson writes it as the same error node.
TEST(CssParsingTests, ComponentValueList) {
    runCases("component_value_list.json", {}, [](const std::string& input, const json& expected) {
        json actual = toJsonList(parseComponentValueList(input).values);
        EXPECT_TRUE(sameTree(actual, normalized(expected)))
            << "actual:   " << actual.dump() << "\nexpected: " << normalized(expected).dump();
    });
}

TEST(CssParsingTests, OneComponentValue) {
    runCases("one_component_value.json", {}, [](const std::string& input, const json& expected) {
        ParsedPiece<ComponentValue> value = parseOneComponentValue(input);
        // These two errors mean that no single value could be read. Any other error, such as
        // ["error", "]"], describes a value that was read, so it goes on to the comparison of
        // trees below.
        if (isError(expected) && (expected[1] == "empty" || expected[1] == "extra-input")) {
            EXPECT_FALSE(value.has_value());
            return;
        }
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(sameTree(toJson(*value), normalized(expected))) << toJson(*value).dump();
    });
}

TEST(CssParsingTests, OneDeclaration) {
    const SkipList skips = {
        {"foo: 9000 @bar{ !important",
         "a {} block beside other values makes a nested rule today, not a declaration"},
    };
    runCases("one_declaration.json", skips, [](const std::string& input, const json& expected) {
        ParsedPiece<Declaration> declaration = parseOneDeclaration(input);
        // Here every expected error means that there is no declaration, unlike in
        // OneComponentValue, where some errors are values.
        if (isError(expected)) {
            EXPECT_FALSE(declaration.has_value());
            return;
        }
        ASSERT_TRUE(declaration.has_value());
        EXPECT_TRUE(sameTree(declarationToJson(*declaration), normalized(expected)))
            << declarationToJson(*declaration).dump();
    });
}

TEST(CssParsingTests, DeclarationList) {
    const SkipList skips = {
        {"@ media screen { div{;}} a:b;; @media print{div{",
         "a prelude and a block inside a block are a nested rule today, so a:b after it is a declaration"},
    };
    runCases("declaration_list.json", skips, [](const std::string& input, const json& expected) {
        ParsedBlock block = parseBlockContents(input);
        json actual = json::array();
        std::size_t d = 0;
        std::size_t r = 0;
        // Declarations and rules are stored in two separate lists, and `order` tells how they were
        // interleaved. `d` and `r` each step through their own list: the order declaration, rule,
        // declaration takes declarations[0], rules[0], declarations[1].
        for (BlockItem item : block.order) {
            if (item == BlockItem::Declaration) {
                actual.push_back(declarationToJson(block.declarations[d++]));
            } else {
                actual.push_back(ruleToJson(block.rules[r++]));
            }
        }
        expectList(actual, expected, static_cast<long>(block.problems.size()));
    });
}

TEST(CssParsingTests, OneRule) {
    runCases("one_rule.json", {}, [](const std::string& input, const json& expected) {
        ParsedPiece<Rule> rule = parseOneRule(input);
        if (isError(expected)) {
            EXPECT_FALSE(rule.has_value());
            return;
        }
        ASSERT_TRUE(rule.has_value());
        EXPECT_TRUE(sameTree(ruleToJson(*rule), normalized(expected))) << ruleToJson(*rule).dump();
    });
}

json rulesToJson(const Rules& rules) {
    json out = json::array();
    for (const Rule& rule : rules) out.push_back(ruleToJson(rule));
    return out;
}

// Today's parser reads an at-rule's block as declarations and rules, so
// what is neither in it is a problem; the old trees keep such a block raw.
long problemsToCompare(const std::string& input, const ParsedRules& parsed) {
    // These inputs are matched by their exact text, so a changed case file needs the strings here
    // changed with it. The -1 switches off the count in expectList, while the trees of both cases
    // are still compared.
    bool rawBlockContents = input == " /**/ @foo bar{[(4" || input == "@foo { bar";
    return rawBlockContents ? -1 : static_cast<long>(parsed.problems.size());
}

TEST(CssParsingTests, RuleList) {
    runCases("rule_list.json", {}, [](const std::string& input, const json& expected) {
        ParsedRules parsed = parseRuleList(input);
        expectList(rulesToJson(parsed.rules), expected, problemsToCompare(input, parsed));
    });
}

TEST(CssParsingTests, Stylesheet) {
    runCases("stylesheet.json", {}, [](const std::string& input, const json& expected) {
        ParsedRules parsed = parseStyleSheet(input);
        expectList(rulesToJson(parsed.rules), expected, problemsToCompare(input, parsed));
    });
}

// stylesheet_bytes.json is about choosing an encoding from labels and marks;
// the lowering reads UTF-8 only (the command decodes every other encoding
// first), so only its byte-order mark case applies, tested below.

}  // namespace
}  // namespace cssfilter::lower

namespace cssfilter::lower {
namespace {

TEST(CssParser, BlockHoldsDeclarationsAndNestedRulesInOrder) {
    // The text is held in a named string because the pieces of the result are views into it, and
    // they are read after the parse has returned.
    std::string css = ".a { color: red; &:hover { color: blue } b:hover { x: y } margin: 0; .c & {} }";
    ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.rules.size(), 1u);
    const Rule& rule = parsed.rules[0];
    EXPECT_EQ(rule.preludeSource, ".a");
    ASSERT_EQ(rule.declarations.size(), 2u);
    EXPECT_EQ(rule.declarations[0].name, "color");
    // The source of a declaration stops before its semicolon.
    EXPECT_EQ(rule.declarations[1].source, "margin: 0");
    ASSERT_EQ(rule.rules.size(), 3u);
    EXPECT_EQ(rule.rules[0].preludeSource, "&:hover");
    // "b:hover { … }" starts like a declaration and is a rule.
    EXPECT_EQ(rule.rules[1].preludeSource, "b:hover");
    EXPECT_EQ(rule.rules[2].preludeSource, ".c &");
    // In the text's order: color, &:hover, b:hover, margin, .c &. The separate lists checked above
    // cannot show that margin comes between two rules; this one does.
    std::pmr::vector<BlockItem> order = {BlockItem::Declaration, BlockItem::Rule, BlockItem::Rule,
                                    BlockItem::Declaration, BlockItem::Rule};
    EXPECT_TRUE(std::ranges::equal(rule.order, order));
    EXPECT_TRUE(parsed.problems.empty());
}

// Values passed over end where built ones end: the same rules, order,
// declaration sources, positions and problems, only the values left empty.
TEST(CssParser, DeclarationValuesReadPastEndWhereBuiltOnesEnd) {
    // Seventy levels exceed the nesting limit, so the sheet that uses this yields a problem, and
    // both ways of reading must report it alike.
    const std::string deep = std::string(70, '(') + std::string(70, ')');
    // The sheets hold what could end a value at the wrong place when it is not built: semicolons
    // and braces inside a string, a URL, a comment or blocks, a string broken off by a line end,
    // nesting past the limit, and a last declaration that the end of the text cuts off.
    const std::vector<std::string> sheets = {
        ".a { color: red; &:hover { color: blue } b:hover { x: y } margin: 0; .c & {} }",
        ".a { content: \"};\" ; background: url(a;b) no-repeat /* ; */ ; x: f(1, [2 {3}]) !important }",
        ".a { b: {x} y; c: {z}; d:e { f: g } h: " + deep + "; i: j",
        ".a { k: 'unclosed\n; l: m } .b { n: o }",
    };
    ParseOptions passesOver;
    // Names one character long, such as x, b or h, are passed over, and longer ones such as color
    // or content are read. One sheet thus mixes both kinds, and the size check below uses the same
    // rule to decide which values must be empty.
    passesOver.readsDeclarationValue = [](std::string_view name) { return name.size() != 1; };
    for (const std::string& css : sheets) {
        ParsedRules built = parseStyleSheet(css);
        ParsedRules passed = parseStyleSheet(css, passesOver);
        ASSERT_EQ(built.rules.size(), passed.rules.size()) << css;
        ASSERT_EQ(built.problems.size(), passed.problems.size()) << css;
        for (std::size_t i = 0; i < built.problems.size(); ++i) {
            EXPECT_EQ(built.problems[i].text, passed.problems[i].text) << css;
            EXPECT_EQ(built.problems[i].reason, passed.problems[i].reason) << css;
        }
        // Walks both trees together with a list of pairs still to compare. The order of the visits
        // does not matter, as each pair is checked by itself. The pointers stay valid because
        // neither result is changed meanwhile.
        std::vector<std::pair<const Rule*, const Rule*>> pending;
        for (std::size_t i = 0; i < built.rules.size(); ++i) pending.emplace_back(&built.rules[i], &passed.rules[i]);
        while (!pending.empty()) {
            auto [b, p] = pending.back();
            pending.pop_back();
            EXPECT_EQ(b->preludeSource, p->preludeSource) << css;
            EXPECT_TRUE(std::ranges::equal(b->order, p->order)) << css;
            ASSERT_EQ(b->declarations.size(), p->declarations.size()) << css;
            for (std::size_t i = 0; i < b->declarations.size(); ++i) {
                const Declaration& whole = b->declarations[i];
                const Declaration& bare = p->declarations[i];
                EXPECT_EQ(whole.source, bare.source) << css;
                EXPECT_EQ(whole.position.line, bare.position.line) << css;
                EXPECT_EQ(whole.position.column, bare.position.column) << css;
                EXPECT_EQ(bare.value().size(), whole.name.size() == 1 ? 0u : whole.value().size()) << css;
            }
            ASSERT_EQ(b->rules.size(), p->rules.size()) << css;
            for (std::size_t i = 0; i < b->rules.size(); ++i) pending.emplace_back(&b->rules[i], &p->rules[i]);
        }
    }
}

// Values and selector lists built on first use are those that building
// the same text at once gives: the same tokens, numbers and views (the very
// same bytes of the sheet), over every sheet of the corpus.
void expectSameValues(std::span<const ComponentValue> lazy, std::span<const ComponentValue> eager,
                      const std::string& context) {
    // `eager` may be longer, since for a declaration it runs on to the end of the block. A caller
    // that needs equal lengths has to check that itself, as the prelude comparison does.
    ASSERT_LE(lazy.size(), eager.size()) << context;
    for (std::size_t i = 0; i < lazy.size(); ++i) {
        const ComponentValue& a = lazy[i];
        const ComponentValue& b = eager[i];
        ASSERT_EQ(a.kind, b.kind) << context;
        ASSERT_EQ(a.token.kind, b.token.kind) << context;
        ASSERT_EQ(a.token.value, b.token.value) << context;
        ASSERT_EQ(a.token.isInteger, b.token.isInteger) << context;
        ASSERT_EQ(a.token.isIdHash, b.token.isIdHash) << context;
        // NaN is unequal to itself, so two NaN values need their own test to count as the same.
        ASSERT_TRUE(a.token.number == b.token.number || (std::isnan(a.token.number) && std::isnan(b.token.number)))
            << context;
        // Compares addresses, not characters: both lists must have been parsed from views into one
        // and the same text, and a list parsed from a copy would fail here even with equal
        // content.
        ASSERT_EQ(a.source.data(), b.source.data()) << context;
        ASSERT_EQ(a.source.size(), b.source.size()) << context;
        ASSERT_EQ(a.children.size(), b.children.size()) << context;
        // Children were just checked to be equal in number, so nothing is left out below the top
        // level. A failing ASSERT_ in the nested call ends that call alone, and this loop carries
        // on.
        expectSameValues(a.children, b.children, context);
    }
}

// The values of `eager` from the one whose source starts where `first` does.
std::span<const ComponentValue> startingAt(const ComponentValues& eager, const char* first) {
    // Matches by address, since equal text can occur many times in a block. It looks at the top
    // level of the list and gives an empty span when nothing starts there, which the caller treats
    // as a failure.
    for (std::size_t i = 0; i < eager.size(); ++i)
        if (eager[i].source.data() == first) return std::span<const ComponentValue>(eager).subspan(i);
    return {};
}

void expectLazyPiecesAsBuiltAtOnce(const Rules& rules, const std::string& file, std::size_t& compared) {
    for (const Rule& rule : rules) {
        if (rule.kind == Rule::Kind::Qualified) {
            const ParsedValues eager = parseComponentValueList(rule.preludeSource);
            const ComponentValues& prelude = rule.prelude();
            // The built prelude may end in white space that preludeSource leaves out, so "a { }"
            // can give one value more than its source. Counting back over the trailing white space
            // makes the two lists comparable.
            std::size_t kept = prelude.size();
            while (kept > 0 && prelude[kept - 1].isToken(TokenKind::Whitespace)) --kept;
            ASSERT_EQ(kept, eager.values.size()) << file << ": " << rule.preludeSource;
            expectSameValues(std::span<const ComponentValue>(prelude).first(kept), eager.values,
                             file + ": " + std::string(rule.preludeSource));
            // One list comes from the rule and the other from its built prelude. Comparing address
            // and length shows that both cut the same stretch of the sheet, even where a selector
            // is empty and its text alone would say nothing.
            const std::vector<std::string_view> split = selectorTextsOf(rule);
            const std::vector<std::string_view> fromBuilt = selectorsOf(prelude);
            ASSERT_EQ(split.size(), fromBuilt.size()) << file << ": " << rule.preludeSource;
            for (std::size_t i = 0; i < split.size(); ++i) {
                EXPECT_EQ(split[i].data(), fromBuilt[i].data()) << file << ": " << rule.preludeSource;
                EXPECT_EQ(split[i].size(), fromBuilt[i].size()) << file << ": " << rule.preludeSource;
            }
        }
        if (rule.hasBlock && !rule.declarations.empty()) {
            // The whole block is parsed once and every declaration is then looked up in it, so the
            // values are checked against a reading that knows nothing of where declarations end.
            const ParsedValues eager = parseComponentValueList(rule.blockSource);
            for (const Declaration& declaration : rule.declarations) {
                const ComponentValues& value = declaration.value();
                // An empty value has no first source to look up, and it is not counted in
                // `compared`.
                if (value.empty()) continue;
                const std::string context = file + ": " + std::string(declaration.source);
                std::span<const ComponentValue> built = startingAt(eager.values, value.front().source.data());
                ASSERT_FALSE(built.empty()) << context;
                expectSameValues(value, built, context);
                // What follows the value is the priority marker, or the end of the declaration.
                std::size_t after = value.size();
                while (after < built.size() && built[after].isToken(TokenKind::Whitespace)) ++after;
                // For "a: b;" the value is [b] and a semicolon follows, so `ends` holds. For "a: b
                // !important" the space is skipped and "!" follows, so `marker` holds. A value
                // that stopped too early or ran on too far would meet something else.
                const bool ends = after == built.size() || built[after].isToken(TokenKind::Semicolon);
                const bool marker = after < built.size() && built[after].isToken(TokenKind::Delim) &&
                                    built[after].token.value == "!";
                EXPECT_TRUE(declaration.important ? marker : ends) << context;
                ++compared;
            }
        }
        expectLazyPiecesAsBuiltAtOnce(rule.rules, file, compared);
    }
}

TEST(CssParser, ValuesBuiltOnFirstUseAreThoseBuiltAtOnceOverTheCorpus) {
    const std::vector<std::string> files = testing::corpusSheetPaths();
    if (files.empty()) GTEST_SKIP() << "corpus not on this machine";
    std::size_t compared = 0;
    for (const std::string& file : files) {
        // Must outlive `parsed`: values are built during the walk below, from this text.
        const std::string text = cssfilter_test::readCorpusFile(file);
        const ParsedRules parsed = parseStyleSheet(text);
        // Noted before the walk, because the walk builds the values and preludes, and building
        // must add no problem to those found while reading.
        const std::size_t problems = parsed.problems.size();
        expectLazyPiecesAsBuiltAtOnce(parsed.rules, file, compared);
        EXPECT_EQ(parsed.problems.size(), problems) << file << ": building reports nothing again";
    }
    // A floor on the number of values compared, so that a walk which found hardly any declarations
    // does not pass unnoticed.
    EXPECT_GT(compared, 10000u);
}

// The priority marker is found without building the value: the same
// cases as those read from built values, and the value ends before it.
TEST(CssParser, ImportantIsFoundWhereTheValueIsReadPast) {
    struct Case {
        const char* css;
        bool important;
        const char* value;  // the source of the value, as built
    };
    // The escape \6f stands for "o" and ends at the "r", which is no hex digit, so "imp\6frtant"
    // reads as "important". Just the last marker is taken off: with two of them the first stays in
    // the value. A marker inside a function or a string, or one followed by more text, is none.
    const Case cases[] = {
        {"a: b !important", true, "b"},
        {"a: b c ! /**/ IMPORTANT ", true, "b c"},
        {"a: !important", true, ""},
        {"a: b !imp\\6frtant", true, "b"},
        {"a: b important", false, "b important"},
        {"a: b !important x", false, "b !important x"},
        {"a: f(!important)", false, "f(!important)"},
        {"a: b ! ! important", true, "b !"},
        {"a: b !important !important", true, "b !important"},
        {"a: \"!important\"", false, "\"!important\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.css);
        const ParsedPiece<Declaration> declaration = parseOneDeclaration(c.css);
        ASSERT_TRUE(declaration.has_value());
        EXPECT_EQ(declaration->important, c.important);
        const ComponentValues& value = declaration->value();
        // Joins the first value's start to the last value's end, which works because both are
        // views into the same text. An empty list has no front or back, hence the separate case.
        const std::string_view built =
            value.empty() ? std::string_view()
                          : std::string_view(value.front().source.data(),
                                             static_cast<std::size_t>(value.back().source.data() +
                                                                      value.back().source.size() -
                                                                      value.front().source.data()));
        EXPECT_EQ(built, c.value);
    }
}

// A value nested too deeply is reported once, where the sheet is read;
// building it later reads past the same part and reports nothing more.
TEST(CssParser, BuildingAValueLaterReportsNothingTwice) {
    const std::string deep = std::string(70, '(') + std::string(70, ')');
    const std::string css = "a { b: x " + deep + " y; c: d }";
    const ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.problems.size(), 1u);
    ASSERT_EQ(parsed.rules.size(), 1u);
    // This first call to value() builds the list; the count of problems checked before and after
    // it must agree.
    const ComponentValues& value = parsed.rules[0].declarations[0].value();
    EXPECT_EQ(parsed.problems.size(), 1u);
    // The five are x, a space, the deep block, a space and y. The block stays one value with its
    // whole source, although its inside goes past the limit.
    ASSERT_EQ(value.size(), 5u);
    EXPECT_EQ(value[2].source, deep);
    EXPECT_EQ(value[4].source, "y");
}

// A selector list is split at its commas outside blocks, each selector
// without the white space around it.
TEST(CssParser, SelectorTextsAreSplitFromTheTokens) {
    const ParsedRules parsed = parseStyleSheet(
        "a { } a , b>c,\n:is(d, e) f { } g,, h { } [x=\",\"] , i { } , { } j /* , */ k { }");
    std::vector<std::vector<std::string_view>> split;
    for (const Rule& rule : parsed.rules) split.push_back(selectorTextsOf(rule));
    // An empty selector keeps its place as an empty text: "g,, h" gives three entries and a lone
    // comma two. Commas within parentheses, a string or a comment split nothing.
    const std::vector<std::vector<std::string_view>> expected = {
        {"a"}, {"a", "b>c", ":is(d, e) f"}, {"g", "", "h"}, {"[x=\",\"]", "i"}, {"", ""}, {"j /* , */ k"}};
    EXPECT_EQ(split, expected);
}

TEST(CssParser, StringsAndUrlsHideBracesAndSemicolons) {
    std::string css = "a { content: \"}{;\"; background: url(x;}.png) } b { c: d }";
    ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.rules.size(), 2u);
    ASSERT_EQ(parsed.rules[0].declarations.size(), 2u);
    // The token's value is the text without its quotes. Had the "}" or ";" in it counted, the
    // block would have ended early and the second rule would not be "b".
    EXPECT_EQ(parsed.rules[0].declarations[0].value()[0].token.value, "}{;");
    EXPECT_EQ(parsed.rules[0].declarations[1].value()[0].token.kind, TokenKind::Url);
    EXPECT_EQ(parsed.rules[0].declarations[1].value()[0].token.value, "x;}.png");
    EXPECT_EQ(parsed.rules[1].preludeSource, "b");
}

TEST(CssParser, ImportantIsTakenOffTheValueAndKeptInTheSource) {
    ParsedPiece<Declaration> declaration = parseOneDeclaration("margin : 1px 2px ! IMPORTANT ");
    ASSERT_TRUE(declaration.has_value());
    EXPECT_TRUE(declaration->important);
    // The three are 1px, a space and 2px: the white space before the "!" goes with the marker. The
    // source keeps the marker but not the space after it.
    ASSERT_EQ(declaration->value().size(), 3u);
    EXPECT_EQ(declaration->value().back().source, "2px");
    EXPECT_EQ(declaration->source, "margin : 1px 2px ! IMPORTANT");
}

TEST(CssParser, PositionsCountLinesAndByteColumnsFromAfterTheMark) {
    // The mark is a literal of its own because a \x escape takes in every hex digit that follows,
    // and the "a" would become part of it. The line ends are of four kinds, \r\n, \r, \f and \n,
    // and each counts as one line.
    std::string css = "\xEF\xBB\xBF" "a {\r\n  color: red;\r  b\xC3\xA9: x; y: z }\f@media print {\n c { d: e } }";
    ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.rules.size(), 2u);
    EXPECT_EQ(parsed.rules[0].position.line, 1u);
    EXPECT_EQ(parsed.rules[0].position.column, 1u);
    ASSERT_EQ(parsed.rules[0].declarations.size(), 3u);
    EXPECT_EQ(parsed.rules[0].declarations[0].position.line, 2u);
    EXPECT_EQ(parsed.rules[0].declarations[0].position.column, 3u);
    EXPECT_EQ(parsed.rules[0].declarations[1].position.line, 3u);
    EXPECT_EQ(parsed.rules[0].declarations[1].name, "b\xC3\xA9");
    // Columns count bytes: "é" is two.
    EXPECT_EQ(parsed.rules[0].declarations[2].position.line, 3u);
    EXPECT_EQ(parsed.rules[0].declarations[2].position.column, 11u);
    const Rule& media = parsed.rules[1];
    EXPECT_EQ(media.position.line, 4u);
    EXPECT_EQ(media.atName, "media");
    EXPECT_EQ(media.preludeSource, "print");
    ASSERT_EQ(media.rules.size(), 1u);
    EXPECT_EQ(media.rules[0].position.line, 5u);
    EXPECT_EQ(media.rules[0].position.column, 2u);
}

// A caller that shows no place is given none: every piece and problem at
// the first place, the rest read as with places.
TEST(CssParser, PiecesReadWithoutPositionsAreAtTheFirstPlace) {
    // The last line, "j k", is a prelude that gets no block before the text ends, which supplies
    // the problem whose position is compared.
    const std::string css = "a {\n  color: red;\n  b: c }\n@media print {\n d { e: f } }\ng { h: i }\nj k";
    ParseOptions withoutPositions;
    withoutPositions.notesPositions = false;
    const ParsedRules placed = parseStyleSheet(css);
    const ParsedRules unplaced = parseStyleSheet(css, withoutPositions);
    ASSERT_EQ(placed.rules.size(), unplaced.rules.size());
    ASSERT_EQ(placed.rules.size(), 3u);
    // Makes sure that the pieces really lie on different lines when places are noted; otherwise
    // the checks on the other result would show nothing.
    EXPECT_EQ(placed.rules[0].declarations[1].position.line, 3u);
    EXPECT_EQ(placed.rules[1].position.line, 4u);
    ASSERT_FALSE(placed.problems.empty());
    EXPECT_EQ(placed.problems[0].position.line, 7u);
    auto atFirstPlace = [](SourcePosition p) { return p.line == 1 && p.column == 1; };
    for (std::size_t i = 0; i < placed.rules.size(); ++i) {
        const Rule& rule = unplaced.rules[i];
        EXPECT_TRUE(atFirstPlace(rule.position)) << i;
        EXPECT_EQ(rule.preludeSource, placed.rules[i].preludeSource) << i;
        ASSERT_EQ(rule.declarations.size(), placed.rules[i].declarations.size()) << i;
        for (std::size_t d = 0; d < rule.declarations.size(); ++d) {
            EXPECT_TRUE(atFirstPlace(rule.declarations[d].position)) << i << "/" << d;
            EXPECT_EQ(rule.declarations[d].source, placed.rules[i].declarations[d].source) << i << "/" << d;
        }
        for (const Rule& nested : rule.rules) EXPECT_TRUE(atFirstPlace(nested.position)) << i;
    }
    ASSERT_EQ(unplaced.problems.size(), placed.problems.size());
    for (const SyntaxProblem& problem : unplaced.problems) EXPECT_TRUE(atFirstPlace(problem.position));
}

TEST(CssParser, ADeclarationThatIsNeitherIsReportedWhereItStarts) {
    ParsedRules parsed = parseStyleSheet("a {\n  color red;\n  x: y }");
    ASSERT_EQ(parsed.rules.size(), 1u);
    // The declaration after the faulty one is still read: skipping stops at the semicolon, which
    // is not part of the reported text.
    ASSERT_EQ(parsed.rules[0].declarations.size(), 1u);
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0].text, "color red");
    EXPECT_EQ(parsed.problems[0].position.line, 2u);
    EXPECT_EQ(parsed.problems[0].position.column, 3u);
}

TEST(CssParser, NestingDeeperThanTheLimitIsReadPastWithoutRecursion) {
    // With this many levels, a parser that called itself for each "(" would run out of stack, so
    // finishing at all is part of what is tested.
    std::string deep(200000, '(');
    std::string css = "a { b: " + deep + " } c { d: e }";
    ParsedRules parsed = parseStyleSheet(css);
    ASSERT_FALSE(parsed.problems.empty());
    EXPECT_EQ(parsed.problems[0].reason, "nested too deeply");

    // The same for nested rules, which are read by another path than the brackets of a value. Just
    // the presence of a problem is checked, since the joined text is a temporary and gone after
    // the call.
    std::string rules;
    for (int i = 0; i < 100000; ++i) rules += "a{";
    ParsedRules nested = parseStyleSheet(rules + "}} x { y: z }");
    EXPECT_FALSE(nested.problems.empty());
}

// A value that is read past keeps what a built one would report: the block
// at the limit is reported once, with its text, and what follows reads on.
TEST(CssParser, ABlockTooDeepInAPassedValueIsReportedOnceAndTheTextAfterItRead) {
    const std::string deep = std::string(70, '(') + std::string(70, ')');
    const std::string css = "a { b: f" + deep + " x; c: d } e { f: g }";
    ParsedRules parsed = parseStyleSheet(css);
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0].reason, "nested too deeply");
    // The rule's block is at depth 1, so the 64th "(" is the one too deep;
    // the problem names that opener.
    EXPECT_EQ(parsed.problems[0].text, "(");
    // "a { b: f" is 8 bytes, so the first "(" stands at column 9 and the 64th at 8 + 64 = 72.
    EXPECT_EQ(parsed.problems[0].position.column, std::string_view("a { b: f").size() + 64);
    ASSERT_EQ(parsed.rules.size(), 2u);
    // Reading resumes after the parenthesis that matches the opener, so the outer ones close as
    // usual and "c: d" is a declaration of its own.
    ASSERT_EQ(parsed.rules[0].declarations.size(), 2u);
    EXPECT_EQ(parsed.rules[0].declarations[0].source, "b: f" + deep + " x");
    EXPECT_EQ(parsed.rules[0].declarations[1].source, "c: d");
    EXPECT_EQ(parsed.rules[1].preludeSource, "e");
}

TEST(CssParser, NumbersWithExponentsAndSigns) {
    const ParsedValues parsedValues = parseComponentValueList("1e3 +.5E-1 -2e 3e+2px 1e999 10%");
    const ComponentValues& values = parsedValues.values;
    // Six numbers with five spaces between them, so the numbers stand at the even indexes.
    ASSERT_EQ(values.size(), 11u);
    EXPECT_EQ(values[0].token.number, 1000);
    // An exponent makes a number a non-integer even when its value is whole, as 1000 is here.
    EXPECT_FALSE(values[0].token.isInteger);
    EXPECT_DOUBLE_EQ(values[2].token.number, 0.05);
    EXPECT_EQ(values[4].token.kind, TokenKind::Dimension);  // "-2e": 2 with the unit "e"
    EXPECT_EQ(values[4].token.value, "e");
    EXPECT_EQ(values[6].token.number, 300);
    EXPECT_EQ(values[6].token.value, "px");
    // 1e999 is beyond the range of a double. The check accepts infinity as well as a very large
    // finite number.
    EXPECT_GT(values[8].token.number, 1e300);
    EXPECT_EQ(values[10].token.kind, TokenKind::Percentage);
}

}  // namespace
}  // namespace cssfilter::lower
