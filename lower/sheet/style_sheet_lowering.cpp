#include "lower/sheet/style_sheet_lowering.h"

#include <algorithm>

#include "base/ascii.h"
#include "lower/rules/custom_property_scopes.h"
#include "lower/rules/important_declarations.h"
#include "lower/rules/root_font_size.h"
#include "lower/rules/rule_flattening.h"
#include "lower/sheet/lowered_sheet_writer.h"
#include "lower/syntax/css_parser.h"
#include "lower/values/custom_properties.h"
#include "lower/values/property_table.h"

namespace cssfilter::lower {
namespace {

// The last value of `property` in a rule: `color` for currentcolor,
// `font-size` for the ems of math functions.
const ComponentValues* lastValueOf(const FlatRule& rule, std::string_view property) {
    const ComponentValues* value = nullptr;
    for (const Declaration* declaration : rule.declarations)
        if (equalsIgnoringCase(declaration->name, property)) value = &declaration->value();
    return value;
}

// An @supports condition holds for a declaration that lowers, whole, to
// properties the filter reads.
DeclarationTest declarationTheFilterReads(const LoweringOptions& options) {
    // Whether anything of it is dropped decides, so drops are listed here.
    LoweringOptions listing = options;
    listing.listsDropped = true;
    return [listing](const Declaration& declaration) {
        CustomProperties none;
        DeclarationContext context{listing, none, nullptr, listing.rootFontSizePt};
        std::vector<LoweredDeclaration> lowered;
        std::vector<DroppedPiece> dropped;
        lowerDeclaration(declaration, context, lowered, dropped);
        return !lowered.empty() && dropped.empty();
    };
}

void reportSyntaxProblems(const std::vector<SyntaxProblem>& problems, std::vector<DroppedPiece>& dropped) {
    for (const SyntaxProblem& problem : problems) dropped.push_back({problem.position, std::string(problem.text), problem.reason});
}

std::string declarationText(const LoweredDeclaration& declaration) {
    return declaration.property + ": " + declaration.value;
}

}  // namespace

LoweringResult lowerStyleSheet(std::string_view utf8Css, const LoweringOptions& options) {
    LoweringResult result;
    DeclarationTest reads = declarationTheFilterReads(options);
    // The blocks that the flattening leaves out are not even built (nor is
    // any value that nothing asks for: values are built on first use).
    ParseOptions parsing;
    parsing.readsAtRuleBlock = [&](const Rule& atRule) { return readsAtRuleBlock(atRule, options, reads); };
    ParsedRules parsed = parseStyleSheet(utf8Css, parsing);
    // Where the pieces left out go when the caller reads no list of them:
    // emptied after each step.
    std::vector<DroppedPiece> unlisted;
    std::vector<DroppedPiece>& dropped = options.listsDropped ? result.dropped : unlisted;
    if (options.listsDropped) reportSyntaxProblems(parsed.problems, dropped);

    std::vector<FlatRule> rules = flattenRules(parsed.rules, options, reads, dropped);
    unlisted.clear();
    CustomPropertyScopes scopes(rules);
    double rootFontSize = rootFontSizePt(rules, scopes.sheetScope(), options);

    ImportantDeclarations important;
    std::vector<LoweredDeclaration> lowered;
    std::vector<LoweredDeclaration> kept;
    for (const FlatRule& rule : rules) {
        DeclarationContext context{options, scopes.scopeFor(rule.selectors), lastValueOf(rule, "color"), rootFontSize,
                                   lastValueOf(rule, "font-size")};
        lowered.clear();
        for (const Declaration* declaration : rule.declarations)
            lowerDeclaration(*declaration, context, lowered, dropped);
        unlisted.clear();
        kept.clear();
        for (LoweredDeclaration& declaration : lowered) {
            if (important.keeps(rule.selectorText, declaration)) {
                kept.push_back(std::move(declaration));
            } else if (options.listsDropped) {
                dropped.push_back({declaration.position, declarationText(declaration),
                                   "an earlier !important declaration of " + declaration.property + " wins"});
            }
        }
        if (kept.empty()) continue;
        writeLoweredRule(result.css, rule.selectorText, kept);
        ++result.rules;
    }
    std::stable_sort(result.dropped.begin(), result.dropped.end(), [](const DroppedPiece& a, const DroppedPiece& b) {
        return a.position.line != b.position.line ? a.position.line < b.position.line
                                                  : a.position.column < b.position.column;
    });
    return result;
}

}  // namespace cssfilter::lower
