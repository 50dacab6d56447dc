// Names that only one rule with several selectors carries share one
// conversion: their records must be exactly those that the same names get
// when each has a rule of its own with the same declarations.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "import_runner.h"

namespace cssfilter::test_support {
namespace {

// The same declarations once for all names, and once per name.
std::string sharedRule(const std::vector<std::string>& names, const std::string& body) {
    std::string css;
    for (const std::string& name : names) css += (css.empty() ? "" : ", ") + name;
    return css + " { " + body + " }";
}

std::string ruleEach(const std::vector<std::string>& names, const std::string& body) {
    std::string css;
    for (const std::string& name : names) css += name + " { " + body + " }\n";
    return css;
}

struct SharedCase {
    const char* name;
    const char* body;
};

class SharedRuleRecords : public testing::TestWithParam<SharedCase> {};

TEST_P(SharedRuleRecords, EqualTheRecordsOfSeparateRules) {
    const std::vector<std::string> names = {"p", "h1.title", "#top", "td", "span.note", "li"};
    const ImportResult shared = importCss(sharedRule(names, GetParam().body));
    const ImportResult separate = importCss(ruleEach(names, GetParam().body));
    ASSERT_EQ(shared.code, 0);
    ASSERT_EQ(separate.code, 0);
    EXPECT_EQ(shared.block, separate.block);
}

const SharedCase kSharedCases[] = {
    {"Character", "font: bold italic 12pt/14pt 'Times New Roman', serif; color: red; text-decoration: underline"},
    {"Paragraph", "text-align: center; margin: 1pt 2pt; text-indent: -2em; line-height: 150%; widows: 3"},
    {"BordersAndPadding", "border-left: 1pt solid red; border-top: thick double #00f; padding: 5pt; padding-left: 1em"},
    {"PassedOver", "border-left: 1pt solid red; border-left-color: nonsense; border-top-color: #12345; "
                   "border-top-color: blue; border-top-color: bad; padding-left: 3pt; padding-left: none"},
    {"Frame", "display: table-cell; vertical-align: middle; background-color: rgba(1, 2, 3, 0.5); padding: 2pt"},
    {"Placement", "position: absolute; top: 1in; left: 2pt; width: 50%; float: left; z-index: 3; opacity: .3"},
    {"Lists", "list-style: square inside; page-break-before: always; page-break-after: avoid"},
    {"NotConverted", "display: none; color: red"},
    {"Inline", "display: inline; font-size: large; background: white"},
    {"NothingKept", "transition: none; colour: red"},
};

INSTANTIATE_TEST_SUITE_P(Import, SharedRuleRecords, testing::ValuesIn(kSharedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name that another rule also carries has its own merged declarations:
// it is converted for itself, and the names that only the shared rule
// carries still get the shared rule's record.
TEST(SharedRuleRecords, ANameWithAnotherRuleIsConvertedForItself) {
    const ImportResult mixed = importCss("a, b, c { color: red; margin: 1pt } b { color: blue }");
    const ImportResult expected = importCss("a { color: red; margin: 1pt } b { color: red; margin: 1pt } "
                                            "c { color: red; margin: 1pt } b { color: blue }");
    ASSERT_EQ(mixed.code, 0);
    EXPECT_EQ(mixed.block, expected.block);
}

// Many selectors and many declarations in one rule: every name gets the
// full record, in time that does not grow with their product.
TEST(SharedRuleRecords, ManySelectorsSharingManyDeclarations) {
    std::string css;
    for (int i = 0; i < 3000; ++i) css += ".s" + std::to_string(i) + ",";
    css += "x{";
    for (int i = 0; i < 3000; ++i) css += i % 2 == 0 ? "margin:1pt;" : "border-left-width:2pt;";
    css += "border-left-style:solid}";
    const ImportResult shared = importCss(css);
    ASSERT_EQ(shared.code, 0);
    ASSERT_EQ(shared.decoded.records.size(), 3001u);
    const ImportResult single = importCss("x { margin: 1pt; border-left-width: 2pt; border-left-style: solid }");
    ASSERT_EQ(single.decoded.records.size(), 1u);
    // The last record, x, is the single rule's x, byte for byte; the others
    // differ from it only in their names.
    EXPECT_EQ(shared.decoded.records.back().bytes, single.decoded.records.front().bytes);
    const ImportResult first = importCss(".s0 { margin: 1pt; border-left-width: 2pt; border-left-style: solid }");
    EXPECT_EQ(shared.decoded.records.front().bytes, first.decoded.records.front().bytes);
}

// Names that share a large rule and each have rules of their own: the shared
// rule is cut down to the declarations that can still decide a record. The
// records must equal those of a sheet where every name has its own copy of
// the shared declarations, whatever the order, repetition and usability of
// the declarations that decide margins, padding and borders.
std::string ownRules(const std::vector<std::string>& names, const std::string& own) {
    std::string css;
    for (const std::string& name : names) css += name + " { " + own + " }\n";
    return css;
}

void expectSharedEqualsSeparate(const std::string& body, const std::string& own) {
    const std::vector<std::string> names = {"p", "h1.title", "td", "li"};
    const ImportResult shared = importCss(sharedRule(names, body) + "\n" + ownRules(names, own));
    const ImportResult separate = importCss(ruleEach(names, body) + ownRules(names, own));
    ASSERT_EQ(shared.code, separate.code) << body << " / " << own;
    EXPECT_EQ(shared.block, separate.block) << body << " / " << own;
}

struct WithOwnRuleCase {
    const char* name;
    const char* body;
    const char* own;
};

class SharedRuleBesideOwnRules : public testing::TestWithParam<WithOwnRuleCase> {};

TEST_P(SharedRuleBesideOwnRules, EqualTheRecordsOfSeparateRules) {
    expectSharedEqualsSeparate(GetParam().body, GetParam().own);
}

const WithOwnRuleCase kWithOwnRuleCases[] = {
    {"MarginsInEveryOrder", "margin-left: 1pt; margin: 2pt; margin-top: 3pt; margin: 4pt; margin-left: 5pt",
     "margin-right: 6pt"},
    {"OwnMarginReplacesShared", "margin: 1pt 2pt; margin-left: 3pt", "margin: 7pt"},
    {"LaterColourThatIsNoColour",
     "border-left: 1pt solid red; border-left-color: rgb(1, 2); border-top: 2pt double blue; border-top-color: "
     "rgba(1, 2, 3)",
     "border-right: thin solid"},
    {"ColourThenWidthAgain",
     "border-left-color: red; border-left-width: 1pt; border-left-color: green; border-left-width: 3pt; "
     "border-left-style: dashed; border-left-style: none; border-left-style: solid",
     "border-left-color: rgb(1, 2, 3, 4)"},
    {"PaddingInFrames",
     "display: table-cell; padding: 1pt; padding-left: 2em; padding: 3pt; padding-top: 4pt; padding-top: 1%",
     "padding-right: 5pt"},
    {"SharedRuleGivesTheDisplay", "display: table; border: 1pt solid; padding: 2pt; margin: 3pt",
     "padding-bottom: 9pt; margin-top: 1pt"},
    {"OwnRuleGivesTheDisplay", "border-bottom: 2pt groove #123456; padding: 2pt; margin: 3pt", "display: table-cell"},
};

INSTANTIATE_TEST_SUITE_P(Import, SharedRuleBesideOwnRules, testing::ValuesIn(kWithOwnRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same over many bodies drawn from the declarations that the cut
// treats differently, in a fixed pseudo-random order.
TEST(SharedRuleBesideOwnRules, EqualTheRecordsOfSeparateRulesForDrawnBodies) {
    const std::vector<std::string> pool = {
        "margin: 1pt",          "margin: 2pt 3pt",         "margin-left: 4pt",      "margin-top: 1em",
        "margin-bottom: 5pt",   "margin-right: 0",         "padding: 1pt",          "padding-left: 2pt",
        "padding-top: 50%",     "padding-right: 3pt",      "padding-bottom: 1in",   "border-left-width: 1pt",
        "border-top-width: thick", "border-left-style: solid", "border-top-style: double",
        "border-right-style: dotted", "border-left-color: red", "border-left-color: rgb(1, 2)",
        "border-top-color: #00ff00", "border-top-color: rgba(1, 2, 3)", "border-bottom: 2pt solid blue",
        "border: 1pt double", "display: table-cell", "display: block", "color: red", "text-align: center"};
    std::minstd_rand draw(20261224);
    for (int round = 0; round < 200; ++round) {
        std::string body;
        std::string own;
        const int length = 1 + static_cast<int>(draw() % 12);
        for (int i = 0; i < length; ++i) body += pool[draw() % pool.size()] + "; ";
        for (int i = 0; i < 2; ++i) own += pool[draw() % pool.size()] + "; ";
        expectSharedEqualsSeparate(body, own);
    }
}

}  // namespace
}  // namespace cssfilter::test_support
