// !important among the declarations of rules with the same selector text.
#include "lower/rules/important_declarations.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace cssfilter::lower {
namespace {

// Feeds declarations in cascade order to ImportantDeclarations::keeps and checks which ones stay.
// The object remembers what it has been asked, so the order of the calls is part of each case: a
// plain declaration is refused only after an important one of the same property under the same
// selector text. Each Asked is one such call with its expected answer, and a Case is a sequence
// run on one fresh object.
struct Asked {
    std::string_view selectorText;
    std::string_view property;
    bool important;
    bool kept;
};

struct Case {
    // Becomes the end of the gtest name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    std::vector<Asked> declarations;  // in cascade order
};

// In the last case "a" has an important color and "b" an important margin-top. The plain
// margin-top of "a" and the plain color of "b" therefore stay, while the two final declarations
// each meet their own selector's important one and are refused.
const Case kCases[] = {
    {"ALaterPlainOneIsLeftOut", {{"a", "color", true, true}, {"a", "color", false, false}}},
    {"AnEarlierPlainOneStays", {{"a", "color", false, true}, {"a", "color", true, true}}},
    {"ALaterImportantOneStays", {{"a", "color", true, true}, {"a", "color", true, true}}},
    {"OtherPropertiesStay", {{"a", "color", true, true}, {"a", "margin-top", false, true}}},
    {"OtherSelectorTextsStay", {{"a", "color", true, true}, {"a, b", "color", false, true}, {"b", "color", false, true}}},
    {"EachSelectorTextHasItsOwn",
     {{"a", "color", true, true},
      {"b", "margin-top", true, true},
      {"a", "margin-top", false, true},
      {"b", "color", false, true},
      {"a", "color", false, false},
      {"b", "margin-top", false, false}}},
};

class ImportantDeclarationsTest : public testing::TestWithParam<Case> {};

TEST_P(ImportantDeclarationsTest, Keeps) {
    ImportantDeclarations important;
    // Each rule's selector text is a text of its own, as two rules of the
    // same selectors are in a sheet: the same words count, wherever they are.
    std::vector<std::string> texts;
    // All texts are in place before the first call to keeps, so no string moves while the object
    // is being asked.
    texts.reserve(GetParam().declarations.size());
    for (const Asked& asked : GetParam().declarations) texts.emplace_back(asked.selectorText);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Asked& asked = GetParam().declarations[i];
        // The value is the same "x" throughout, so the answer can rest only on selector text,
        // property and importance.
        LoweredDeclaration declaration{asked.property, "x", asked.important, {}};
        EXPECT_EQ(important.keeps(texts[i], declaration), asked.kept) << i << ": " << asked.property;
    }
}

INSTANTIATE_TEST_SUITE_P(Declarations, ImportantDeclarationsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ImportantDeclarations, TheDeclarationsOfOneRuleShareItsSelectorText) {
    ImportantDeclarations important;
    const std::string rule = ".btn";
    // Stays although an important color follows: a declaration already kept is not taken back.
    EXPECT_TRUE(important.keeps(rule, {"color", "red", false, {}}));
    EXPECT_TRUE(important.keeps(rule, {"color", "blue", true, {}}));
    EXPECT_FALSE(important.keeps(rule, {"color", "green", false, {}}));
    const std::string other = ".nav";
    EXPECT_TRUE(important.keeps(other, {"color", "green", false, {}}));
    // A second string with the same characters as the first rule's text, at another address; it
    // must still find the important color.
    const std::string later = ".btn";
    EXPECT_FALSE(important.keeps(later, {"color", "green", false, {}}));
}

}  // namespace
}  // namespace cssfilter::lower
