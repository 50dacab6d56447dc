/*
 * Checks what lowerDeclaration makes of whole declarations: which properties come out, with what
 * values, and why something is dropped. Most tests are tables for expectLowered, with the
 * declaration on the left and the result or the reason on the right. The others build a
 * DeclarationContext from the options, the custom properties and the rule's own colour or font
 * size, then lower the declarations of a block in order. Results and drops are appended to two
 * lists, which may keep growing over several calls.
 */
#include "lower/values/declaration_lowering.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lower/syntax/css_parser.h"
#include "lower/values/custom_properties.h"
#include "lowering_cases.h"

namespace cssfilter::lower {
namespace {

using testing::expectLowered;
using testing::lowered;

TEST(DeclarationLowering, LogicalPropertiesBecomePhysical) {
    // Inline start and end become left and right, block start and end become top and bottom. A
    // pair takes one value for both sides or one for each. inset fills in like margin: with three
    // values, 1px 2px 3px, left repeats the second and becomes 2px. The sides come out in the
    // order top, right, bottom, left. A bare 0 gains a unit, and 10rem becomes 120pt at 12pt to
    // the rem.
    expectLowered({
        {"margin-inline-start: 1rem", "margin-left: 12pt"},
        {"margin-inline-end: auto", "margin-right: auto"},
        {"margin-block-start: 0", "margin-top: 0pt"},
        {"margin-block-end: 1px", "margin-bottom: 1px"},
        {"margin-inline: auto", "margin-left: auto; margin-right: auto"},
        {"margin-inline: 1px 2px", "margin-left: 1px; margin-right: 2px"},
        {"padding-block: 1px 2px", "padding-top: 1px; padding-bottom: 2px"},
        {"padding-inline-start: 2em", "padding-left: 2em"},
        {"border-inline-end-width: 2px", "border-right-width: 2px"},
        {"border-block-start-color: red", "border-top-color: red"},
        {"border-inline-start-style: dashed", "border-left-style: dashed"},
        {"border-inline-width: 1px 2px", "border-left-width: 1px; border-right-width: 2px"},
        {"border-block-style: solid", "border-top-style: solid; border-bottom-style: solid"},
        {"border-inline: 1px solid red", "border-left: 1px solid red; border-right: 1px solid red"},
        {"border-block-end: 0", "border-bottom: 0pt"},
        {"inset-inline-start: 0", "left: 0pt"},
        {"inset-block: 1px 2px", "top: 1px; bottom: 2px"},
        {"inset: 0", "top: 0pt; right: 0pt; bottom: 0pt; left: 0pt"},
        {"inset: 1px 2px", "top: 1px; right: 2px; bottom: 1px; left: 2px"},
        {"inset: 1px 2px 3px", "top: 1px; right: 2px; bottom: 3px; left: 2px"},
        {"inset: 1px 2px 3px 4px", "top: 1px; right: 2px; bottom: 3px; left: 4px"},
        {"inset: auto", "top: auto; right: auto; bottom: auto; left: auto"},
        {"inline-size: 50%", "width: 50%"},
        {"block-size: 2in", "height: 2in"},
        {"min-inline-size: 0", "min-width: 0pt"},
        {"max-block-size: 10rem", "max-height: 120pt"},
        {"text-decoration-line: underline", "text-decoration: underline"},
    });
}

TEST(DeclarationLowering, ExpansionsTakeTheirNumberOfValues) {
    // With one value too many the whole declaration goes; no side is set from the values that
    // would have fitted.
    expectLowered({
        {"margin-inline: 1px 2px 3px", "dropped: margin-inline takes 1 to 2 values"},
        {"inset: 1px 2px 3px 4px 5px", "dropped: inset takes 1 to 4 values"},
    });
}

TEST(DeclarationLowering, LogicalAndNewerKeywords) {
    // Keywords match in any case, so END becomes right. The break properties change both name and
    // word: "page" turns into "always" and "avoid-page" into "avoid". A column break has no
    // counterpart among page breaks and is dropped.
    expectLowered({
        {"text-align: start", "text-align: left"},
        {"text-align: END", "text-align: right"},
        {"text-align: center", "text-align: center"},
        {"float: inline-start", "float: left"},
        {"clear: inline-end", "clear: right"},
        {"break-before: page", "page-break-before: always"},
        {"break-after: avoid-page", "page-break-after: avoid"},
        {"break-inside: avoid", "page-break-inside: avoid"},
        {"break-before: column", "dropped: break-before: column is no page break"},
    });
}

TEST(DeclarationLowering, ShorthandsAreLoweredWordByWord) {
    // Each word is lowered by its own role. In font, the size is a length and the number after the
    // slash a factor, so 0/0 becomes 0pt/0em and 1.5 becomes 1.5em. Of a background only the
    // colour is kept, and one without a colour is dropped. outline splits into longhands for just
    // the parts given: .125rem is 1.5pt of width. A lone "none" goes to the style, a lone 0 to the
    // width. Two adjacent strings stay two, each in double quotes.
    expectLowered({
        {"margin: 0 auto 1rem", "margin: 0pt auto 12pt"},
        {"border: 1px solid rgba(0, 0, 0, .125)", "border: 1px solid rgba(0,0,0,0.125)"},
        {"border-top: .0625rem dashed hsl(0, 0%, 50%)", "border-top: 0.75pt dashed #808080"},
        {"font: 700 1rem/1.5 Arial, sans-serif", "font: 700 12pt/1.5em Arial, sans-serif"},
        {"font: italic 1rem / 1.2 \"Segoe UI\"", "font: italic 12pt/1.2em \"Segoe UI\""},
        {"font: 0/0 a", "font: 0pt/0em a"},
        {"line-height: 1.5", "line-height: 1.5em"},
        {"line-height: 1.25rem", "line-height: 15pt"},
        {"line-height: normal", "line-height: normal"},
        {"text-decoration: underline dotted currentcolor", "dropped: currentcolor without a color in the rule"},
        {"background: #fff url(\"a.png\") no-repeat", "background-color: #ffffff"},
        {"background: linear-gradient(red, blue) rgb(1 2 3)", "background-color: #010203"},
        {"background: url(a.png)", "dropped: the background sets no colour"},
        {"background: none", "dropped: the background sets no colour"},
        {"background: rgba(0, 0, 0, .5)", "background-color: rgba(0,0,0,0.5)"},
        {"font-family: \"Helvetica Neue\", Arial", "font-family: \"Helvetica Neue\", Arial"},
        {"list-style: none", "list-style-type: none"},
        {"outline: 0", "outline-width: 0pt"},
        {"outline: none", "outline-style: none"},
        {"outline: .125rem dotted hsl(0 0% 0%)", "outline-width: 1.5pt; outline-style: dotted; outline-color: #000000"},
        {"outline: auto", "dropped: outline: auto is the user agent's own"},
        {"list-style: square inside", "list-style: square inside"},
        {"font-family: 'It''s'", "font-family: \"It\"\"s\""},
    });
}

TEST(DeclarationLowering, VendorPrefixesAreDropped) {
    // A prefix counts on the property, on a word and on a function name. In a comma list the
    // prefixed items go together with their commas, wherever they stand; if none is left, the
    // declaration is dropped as a whole.
    expectLowered({
        {"-webkit-text-size-adjust: 100%", "dropped: a vendor-prefixed property"},
        {"-moz-box-sizing: border-box", "dropped: a vendor-prefixed property"},
        {"display: -webkit-box", "dropped: a vendor-prefixed value"},
        {"width: -webkit-fill-available", "dropped: a vendor-prefixed value"},
        {"width: -webkit-calc(1px + 1px)", "dropped: a vendor-prefixed value"},
        // In a list, only the prefixed item goes.
        {"font-family: -apple-system, BlinkMacSystemFont, Arial", "font-family: BlinkMacSystemFont, Arial"},
        {"font-family: -apple-system", "dropped: a vendor-prefixed value"},
        {"font-family: -a-x, -b-x, Arial, -c-x, -d-x, -e-x", "font-family: Arial"},
    });
}

// A prefixed item left out of a list leaves the words of the others as
// they were: the item after it is the value's only one.
TEST(DeclarationLowering, TheItemsLeftAfterAPrefixedOneAreWhole) {
    // One prefixed word takes its whole item with it: in "-webkit-x 3px, 1px 2px, -moz-y" the 3px
    // goes too, and 1px 2px remains as two values. A comma between two ordinary items is still a
    // comma, so "1px, 2px" does not pass as a pair.
    expectLowered({
        {"margin-inline: -webkit-x, 1px 2px", "margin-left: 1px; margin-right: 2px"},
        {"margin-inline: 1px 2px, -webkit-x", "margin-left: 1px; margin-right: 2px"},
        {"margin-inline: -webkit-x 3px, 1px 2px, -moz-y", "margin-left: 1px; margin-right: 2px"},
        {"margin-inline: 1px, 2px", "dropped: margin-inline takes 1 to 2 values"},
        {"outline: -webkit-x, thin dotted", "outline-width: thin; outline-style: dotted"},
        {"text-align: -webkit-x, START", "text-align: left"},
    });
}

// Without a list of what is dropped, the lowering gives the same
// declarations and writes no reasons.
TEST(DeclarationLowering, GivesTheSameDeclarationsWithoutAListOfDrops) {
    // Mixes the outcomes: declarations kept, dropped whole, and kept with an item left out. That
    // way both settings go through many of the places that would write a reason.
    const auto parsed = parseBlockContents(
        "--c: red; color: var(--c); width: 3fr; box-sizing: border-box; -webkit-x: 1px;"
        "font-family: -apple-system, Arial; margin-inline: 1px 2px 3px; break-before: column;"
        "border-color: currentcolor; outline: auto; background: none; margin: var(--missing);"
        "font: 700 1rem/1.5 Arial; inset: 1px 2px; color: rgb(1 2 3 / 50%); text-align: END; width: initial");
    CustomProperties scope;
    const ComponentValues* color = nullptr;
    for (const Declaration& declaration : parsed.declarations) {
        if (declaration.name == "--c") scope.declare(declaration.name, declaration.value());
        // Takes the first color only; the later rgb(1 2 3 / 50%) must not replace it, or
        // border-color would not come out red. The pointer leads into parsed, which has to outlive
        // the contexts built from it.
        if (declaration.name == "color" && color == nullptr) color = &declaration.value();
    }
    auto lowerAll = [&](bool listsDropped, std::vector<DroppedPiece>& dropped) {
        LoweringOptions options;
        options.listsDropped = listsDropped;
        // Each run gets its own options and context, so nothing that one context works out can
        // carry over to the other; the scope and the colour are shared.
        const DeclarationContext context{options, scope, color, 12};
        std::vector<LoweredDeclaration> out;
        for (const Declaration& declaration : parsed.declarations) lowerDeclaration(declaration, context, out, dropped);
        std::string text;
        for (const LoweredDeclaration& one : out) text += std::string(one.property) + ": " + one.value + "; ";
        return text;
    };
    std::vector<DroppedPiece> listed;
    std::vector<DroppedPiece> unlisted;
    const std::string withList = lowerAll(true, listed);
    EXPECT_EQ(lowerAll(false, unlisted), withList);
    EXPECT_EQ(withList,
              "color: red; font-family: Arial; border-color: red; font: 700 12pt/1.5em Arial; top: 1px; "
              "right: 2px; bottom: 1px; left: 2px; color: rgba(1,2,3,0.5); text-align: right; ");
    // Nine declarations are dropped whole: width twice, box-sizing, -webkit-x, margin-inline,
    // break-before, outline, background and margin. The tenth entry is the item left out of
    // font-family, which is itself kept.
    EXPECT_EQ(listed.size(), 10u);
    EXPECT_TRUE(unlisted.empty());
}

TEST(DeclarationLowering, ReportsWhatItLeavesOutOfAValueItKeeps) {
    const auto parsed = parseOneDeclaration("font-family: -apple-system, Arial");
    ASSERT_TRUE(parsed);
    // The default options list drops, as the entry expected below shows.
    const LoweringOptions options;
    const CustomProperties scope;
    const DeclarationContext context{options, scope, nullptr, 12};
    std::vector<LoweredDeclaration> out;
    std::vector<DroppedPiece> dropped;
    lowerDeclaration(*parsed, context, out, dropped);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].value, "Arial");
    // A declaration can appear in both lists: kept in one, with a note in the other on what it
    // lost.
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].reason, "left out the vendor-prefixed -apple-system");

    const auto many = parseOneDeclaration("font-family: -a-x, -b-x, Arial, -c-x, -d-x, -e-x");
    ASSERT_TRUE(many);
    // Calls append, so the list is emptied before the next count. The other list keeps its first
    // entry, which no later check reads.
    dropped.clear();
    lowerDeclaration(*many, context, out, dropped);
    // Five items are left out but there is one entry for the declaration, naming the first three
    // and then "and more".
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].reason, "left out the vendor-prefixed -a-x, -b-x, -c-x and more");
}

// The rule's colour and font size are worked out once and serve every
// declaration of the rule.
TEST(DeclarationLowering, OneContextServesTheDeclarationsOfARule) {
    // Colour and font size reach the later declarations indirectly: color is itself a reference,
    // and the em in height depends on the font-size of the same block.
    const auto parsed = parseBlockContents(
        "--c: hsl(0 100% 50%); color: var(--c); font-size: 10pt;"
        "border-color: currentcolor; outline: 1px solid currentColor; height: calc(2em + 1pt)");
    CustomProperties scope;
    const ComponentValues* color = nullptr;
    const ComponentValues* fontSize = nullptr;
    // Custom properties are declared and the two pointers set before anything is lowered, since
    // the context needs them from the start. The pointers lead into parsed, which must stay alive
    // while the context is used.
    for (const Declaration& declaration : parsed.declarations) {
        if (declaration.name == "--c") scope.declare(declaration.name, declaration.value());
        if (declaration.name == "color") color = &declaration.value();
        if (declaration.name == "font-size") fontSize = &declaration.value();
    }
    const LoweringOptions options;
    // The last argument is the rule's font size: with 10pt, calc(2em + 1pt) is 20pt + 1pt = 21pt,
    // the value expected below.
    const DeclarationContext context{options, scope, color, 12, fontSize};
    std::vector<LoweredDeclaration> out;
    std::vector<DroppedPiece> dropped;
    // The same context is passed for all declarations, so what it has worked out for one has to be
    // right for the next.
    for (const Declaration& declaration : parsed.declarations) lowerDeclaration(declaration, context, out, dropped);
    std::string text;
    for (const LoweredDeclaration& one : out) text += std::string(one.property) + ": " + one.value + "; ";
    EXPECT_EQ(text,
              "color: #ff0000; font-size: 10pt; border-color: #ff0000; outline-width: 1px; outline-style: solid; "
              "outline-color: #ff0000; height: 21pt; ");
    EXPECT_TRUE(dropped.empty());
}

// Scopes by selector, counting the asks.
class CountingScopes final : public CustomPropertyScopeSource {
public:
    // Keeps a reference, so the scope must outlive this object.
    explicit CountingScopes(const CustomProperties& scope) : scope_(scope) {}
    // Answers with the same scope whatever the selectors are, so a test sees how often and with
    // what it was asked, not how selectors are matched.
    const CustomProperties& scopeFor(std::span<const std::string_view> selectors) const override {
        ++asks;
        lastSelectors.assign(selectors.begin(), selectors.end());
        return scope_;
    }
    // Mutable because scopeFor() is const, yet has to count.
    mutable int asks = 0;
    // Holds views and not copies of the text; here they point to string literals, which stay
    // valid.
    mutable std::vector<std::string_view> lastSelectors;

private:
    const CustomProperties& scope_;
};

// A rule's custom properties are found by its selectors at the first var()
// in its declarations (its own colour's included), once for the rule; a rule
// without one never asks.
TEST(DeclarationLowering, ARulesScopeIsFoundAtItsFirstReference) {
    const auto scopeOf = parseBlockContents("--c: navy; --w: 2px");
    CustomProperties scope;
    // The declarations that give the scope its names come from a block of their own, so the blocks
    // under test contain none.
    for (const Declaration& declaration : scopeOf.declarations) scope.declare(declaration.name, declaration.value());
    const std::vector<std::string_view> selectors = {".a", ".b"};
    const LoweringOptions options;

    struct Case {
        std::string_view block;
        int asks;
        std::string_view lowered;
    };
    // The first block has no reference and must not ask; its calc(1px + 2px) is 3px, or 2.25pt at
    // 0.75pt to the pixel. The second has three references and asks once. In the third,
    // currentcolor goes back to a colour that is itself a reference, and that must not cause a
    // second ask.
    const Case cases[] = {
        {"width: 1px; color: red; margin: calc(1px + 2px) 0", 0, "width: 1px; color: red; margin: 2.25pt 0pt; "},
        {"width: var(--w); color: var(--c); height: var(--w)", 1, "width: 2px; color: navy; height: 2px; "},
        {"color: var(--c); border-color: currentcolor", 1, "color: navy; border-color: navy; "},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.block);
        const auto parsed = parseBlockContents(one.block);
        const Declaration* color = nullptr;
        for (const Declaration& declaration : parsed.declarations) {
            // forRule() takes the declaration itself, where the contexts built by hand above take
            // a pointer to its value. With more than one color in a block, the last would be
            // passed.
            if (declaration.name == "color") color = &declaration;
        }
        // Made anew for each case, so the count starts at zero.
        const CountingScopes scopes(scope);
        // A context finds its scope once, so each rule needs its own. Creating it does not ask
        // yet, or the block without references would count one.
        const DeclarationContext context = DeclarationContext::forRule(options, scopes, selectors, color, 12, nullptr);
        std::vector<LoweredDeclaration> out;
        std::vector<DroppedPiece> dropped;
        for (const Declaration& declaration : parsed.declarations) lowerDeclaration(declaration, context, out, dropped);
        std::string text;
        for (const LoweredDeclaration& declaration : out) text += std::string(declaration.property) + ": " + declaration.value + "; ";
        EXPECT_EQ(text, one.lowered);
        EXPECT_EQ(scopes.asks, one.asks);
        // If nothing was asked, the remembered selectors are still empty and would not equal the
        // rule's.
        if (one.asks > 0) {
            EXPECT_EQ(scopes.lastSelectors, selectors);
        }
    }
}

TEST(DeclarationLowering, WhatTheFilterDoesNotReadIsDropped) {
    // The reason tells an unknown property from a known one of which no value is kept. Strings are
    // written with whichever quote they do not contain: say "x" goes into single quotes, while a
    // string with both kinds is dropped, as is one with a semicolon. An escape for a letter is
    // written out, caf\e9 as café, but red\9 is dropped. inherit passes through, unlike initial
    // and unset. A custom property gives neither a declaration nor a reason.
    expectLowered({
        {"box-sizing: border-box", "dropped: the filter reads no property box-sizing"},
        {"transition: color .15s", "dropped: the filter reads no property transition"},
        {"content: \"\"", "dropped: the filter keeps no value of content"},
        {"cursor: pointer", "dropped: the filter keeps no value of cursor"},
        {"clip: rect(0, 0, 0, 0)", "dropped: the filter keeps no value of clip"},
        {"background-image: url(a.png)", "dropped: the filter keeps no value of background-image"},
        {"width: fit-content(10px)", "dropped: fit-content() is not read"},
        {"width: [a]", "dropped: a block in the value"},
        {"width: 1px !ie", "dropped: a stray !"},
        {"color: red\\9", "dropped: the escaped word red\\9"},
        {"font-family: \"a;b\"", "dropped: a string the filter cannot read whole"},
        {"font-family: \"it's \\\"x\\\"\"", "dropped: a string the filter cannot read whole"},
        {"font-family: \"it's\"", "font-family: \"it's\""},
        {"font-family: \"say \\\"x\\\"\"", "font-family: 'say \"x\"'"},
        {"font-family: caf\\e9", "font-family: caf\u00e9"},
        {"color: initial", "dropped: initial is the initial value here"},
        {"margin: unset", "dropped: unset is the initial value here"},
        {"color: inherit", "color: inherit"},
        {"--custom: 1px", "nothing"},
    });
}

TEST(DeclarationLowering, KeepsThePriorityAndThePlace) {
    // The priority belongs to the declaration, so an expansion has to repeat it on each side;
    // otherwise some sides could lose to a later rule.
    expectLowered({
        {"margin-top: 1rem !important", "margin-top: 12pt !important"},
        {"inset: 0 !important", "top: 0pt !important; right: 0pt !important; bottom: 0pt !important; left: 0pt !important"},
    });
    const auto parsed = parseBlockContents("color: red;\n  width: 3fr");
    ASSERT_EQ(parsed.declarations.size(), 2u);
    const LoweringOptions options;
    const CustomProperties scope;
    const DeclarationContext context{options, scope, nullptr, 12};
    std::vector<LoweredDeclaration> out;
    std::vector<DroppedPiece> dropped;
    for (const Declaration& declaration : parsed.declarations) lowerDeclaration(declaration, context, out, dropped);
    ASSERT_EQ(out.size(), 1u);
    // A lowered declaration keeps the position of the one it came from, just as a dropped one
    // does.
    EXPECT_EQ(out[0].position.line, 1u);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].position.line, 2u);
    EXPECT_EQ(dropped[0].position.column, 3u);
    // The entry holds the declaration's text as written, apart from the reason, so a report can
    // show both.
    EXPECT_EQ(dropped[0].what, "width: 3fr");
    EXPECT_EQ(dropped[0].reason, "the unit fr has no length here");
}

}  // namespace
}  // namespace cssfilter::lower
