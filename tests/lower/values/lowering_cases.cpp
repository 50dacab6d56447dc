/*
 * Runs one declaration through the real parser and lowering and turns the outcome into a single
 * text that tests can compare. The setup strings are parsed first, then gathered in a
 * DeclarationContext that lowerDeclaration reads.
 */
#include "lowering_cases.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lower/syntax/css_parser.h"
#include "lower/values/custom_properties.h"
#include "lower/values/declaration_lowering.h"

namespace cssfilter::lower::testing {

std::string lowered(std::string_view declaration, const LoweringSetup& setup) {
    CustomProperties scope;
    const ParsedBlock custom = parseBlockContents(setup.customProperties);
    for (const Declaration& property : custom.declarations) scope.declare(property.name, property.value());
    const ParsedValues ruleColor = parseComponentValueList(setup.ruleColor);
    const ParsedValues ruleFontSize = parseComponentValueList(setup.ruleFontSize);

    const auto parsed = parseOneDeclaration(declaration);
    if (!parsed) return "not a declaration";
    // An empty setup string becomes a null pointer, meaning the rule sets no such value. Otherwise
    // the context points into the locals above, which must outlive the lowerDeclaration call.
    DeclarationContext context{setup.options, scope, setup.ruleColor.empty() ? nullptr : &ruleColor.values,
                               setup.rootFontSizePt, setup.ruleFontSize.empty() ? nullptr : &ruleFontSize.values};
    std::vector<LoweredDeclaration> out;
    std::vector<DroppedPiece> dropped;
    lowerDeclaration(*parsed, context, out, dropped);
    // A drop shows up only when nothing was lowered, and then only the first reason is given.
    if (out.empty()) return dropped.empty() ? "nothing" : "dropped: " + dropped.front().reason;
    std::string text;
    for (const LoweredDeclaration& one : out) {
        if (!text.empty()) text += "; ";
        text += std::string(one.property) + ": " + one.value + (one.important ? " !important" : "");
    }
    return text;
}

void expectLowered(const std::vector<LoweringCase>& cases, const LoweringSetup& setup) {
    for (const LoweringCase& c : cases) {
        SCOPED_TRACE(c.declaration);
        EXPECT_EQ(lowered(c.declaration, setup), c.expected);
    }
}

void forEachDeclaration(const Rules& rules, const std::function<void(const Declaration&)>& visit) {
    // Depth first: a rule's own declarations are visited before those of the rules nested in it.
    for (const Rule& rule : rules) {
        for (const Declaration& declaration : rule.declarations) visit(declaration);
        forEachDeclaration(rule.rules, visit);
    }
}

}  // namespace cssfilter::lower::testing
