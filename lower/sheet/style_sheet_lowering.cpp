#include "lower/sheet/style_sheet_lowering.h"

#include <algorithm>

#include "base/ascii.h"
#include "lower/rules/at_rule_blocks.h"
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

// The last of a rule's own `color` (for currentcolor) and `font-size` (for
// the ems of math functions) declarations, found in one pass; their values
// are built only where a declaration asks for them.
struct RuleOwnDeclarations {
    const Declaration* color = nullptr;
    const Declaration* fontSize = nullptr;
};

// In the same pass, each of the rule's values is marked to be built in
// passing memory: it is read while the rule is lowered and by no one after
// (but those of custom properties, which any rule may take).
RuleOwnDeclarations ownDeclarationsOf(const FlatRule& rule) {
    RuleOwnDeclarations own;
    for (const Declaration* declaration : rule.declarations) {
        if (!declaration->name.starts_with("--")) declaration->lazyValue.buildInPassingMemory();
        if (equalsIgnoringCase(declaration->name, "color")) {
            own.color = declaration;
        } else if (equalsIgnoringCase(declaration->name, "font-size")) {
            own.fontSize = declaration;
        }
    }
    return own;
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
    return std::string(declaration.property) + ": " + declaration.value;
}

// Leaves in `lowered` those of a rule's declarations that no earlier
// !important one overrides; the others go to `dropped`, if given.
void keepWhatImportantLeaves(std::string_view selectorText, std::vector<LoweredDeclaration>& lowered,
                             ImportantDeclarations& important, std::vector<DroppedPiece>* dropped) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lowered.size(); ++i) {
        LoweredDeclaration& declaration = lowered[i];
        if (important.keeps(selectorText, declaration)) {
            if (kept != i) lowered[kept] = std::move(declaration);
            ++kept;
        } else if (dropped != nullptr) {
            dropped->push_back({declaration.position, declarationText(declaration),
                                "an earlier !important declaration of " + std::string(declaration.property) + " wins"});
        }
    }
    lowered.erase(lowered.begin() + static_cast<std::ptrdiff_t>(kept), lowered.end());
}

// The pieces by where they start, those that start at the same place in
// the order they came. Their places are sorted, not the pieces: each piece
// (two texts) is moved once.
void putInSourceOrder(std::vector<DroppedPiece>& pieces) {
    struct Place {
        SourcePosition position;
        std::size_t index;
    };
    std::vector<Place> places;
    places.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) places.push_back({pieces[i].position, i});
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.position.line != b.position.line) return a.position.line < b.position.line;
        if (a.position.column != b.position.column) return a.position.column < b.position.column;
        return a.index < b.index;
    });
    std::vector<DroppedPiece> sorted;
    sorted.reserve(pieces.size());
    for (const Place& place : places) sorted.push_back(std::move(pieces[place.index]));
    pieces = std::move(sorted);
}

}  // namespace

LoweringResult lowerStyleSheet(std::string_view utf8Css, const LoweringOptions& options) {
    LoweringResult result;
    DeclarationTest reads = declarationTheFilterReads(options);
    // The blocks that the flattening leaves out are not even built (nor is
    // any value that nothing asks for: values are built on first use).
    ParseOptions parsing;
    AtRuleBlocks blocks(options, reads);
    parsing.readsAtRuleBlock = [&](const Rule& atRule) { return blocks.reads(atRule); };
    // Places are shown only in the list of what is left out.
    parsing.notesPositions = options.listsDropped;
    parsing.readsPastByTokens = options.readsPastByTokens;
    ParsedRules parsed = parseStyleSheet(utf8Css, parsing);
    // Where the pieces left out go when the caller reads no list of them:
    // emptied after each step.
    std::vector<DroppedPiece> unlisted;
    std::vector<DroppedPiece>& dropped = options.listsDropped ? result.dropped : unlisted;
    if (options.listsDropped) reportSyntaxProblems(parsed.problems, dropped);

    const FlatRules flat = flattenRules(parsed.rules, blocks, dropped);
    const std::vector<FlatRule>& rules = flat.rules;
    CustomPropertyScopes scopes(rules);
    double rootFontSize = rootFontSizePt(rules, scopes.sheetScope(), options);

    // The lowered text is seldom longer than the sheet: room for it at once
    // spares the copies of a growing string.
    result.css.reserve(utf8Css.size());
    ImportantDeclarations important;
    std::vector<LoweredDeclaration> lowered;
    for (const FlatRule& rule : rules) {
        const RuleOwnDeclarations own = ownDeclarationsOf(rule);
        const DeclarationContext context =
            DeclarationContext::forRule(options, scopes, rule.selectors, own.color, rootFontSize, own.fontSize);
        lowered.clear();
        for (const Declaration* declaration : rule.declarations)
            lowerDeclaration(*declaration, context, lowered, dropped);
        unlisted.clear();
        parsed.memory->forgetPassingBuildsOnceGrown();
        keepWhatImportantLeaves(rule.selectorText, lowered, important, options.listsDropped ? &dropped : nullptr);
        if (lowered.empty()) continue;
        writeLoweredRule(result.css, rule.selectorText, lowered);
        ++result.rules;
    }
    putInSourceOrder(result.dropped);
    return result;
}

}  // namespace cssfilter::lower
