// Every declaration of two real frameworks lowered, and what comes out
// checked for what the filter cannot read: functions it has no word for,
// units it does not know, numbers in a form it misreads.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lower/syntax/css_parser.h"
#include "lower/values/custom_properties.h"
#include "lower/values/declaration_lowering.h"
#include "lower/values/property_table.h"
#include "support/corpus_files.h"

namespace cssfilter::lower {
namespace {

// Gathers the custom properties of all rules, nested ones too, into one scope without regard to
// selectors. Where a name is declared more than once, the last in document order holds.
void declareAll(const Rules& rules, CustomProperties& scope) {
    for (const Rule& rule : rules) {
        for (const Declaration& declaration : rule.declarations) {
            // compare() looks at two characters at most, so a shorter name just fails to match.
            if (declaration.name.compare(0, 2, "--") == 0) scope.declare(declaration.name, declaration.value());
        }
        declareAll(rule.rules, scope);
    }
}

// A number as the filter reads it: digits, at most one ".", a leading "-".
bool isPlainNumber(std::string_view text) {
    // An empty text starts at 0 and skips the loop. "-.5" and "12" pass; "+1", "1e3" and "1.2.3"
    // do not.
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    bool digits = false;
    bool dot = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits = true;
        } else if (text[i] == '.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    // At least one digit is required, which rules out "", "-" and ".".
    return digits;
}

// Walks the lowered value and goes into function arguments, so the numbers inside rgba() meet the
// same rules as those outside.
void expectReadable(const ComponentValues& values, const std::string& context) {
    static const std::set<std::string, std::less<>> kUnits = {"pt", "px", "pc", "in", "cm", "mm", "em"};
    static const std::set<std::string, std::less<>> kFunctions = {"rgba", "url"};
    for (const ComponentValue& value : values) {
        if (value.kind == ComponentValue::Kind::Function) {
            EXPECT_EQ(kFunctions.count(value.token.value), 1u) << context;
            expectReadable(value.children, context);
            continue;
        }
        EXPECT_NE(value.kind, ComponentValue::Kind::Block) << context;
        const Token& token = value.token;
        if (token.kind == TokenKind::Dimension) {
            EXPECT_EQ(kUnits.count(token.value), 1u) << context;
            // The token's value is the unit, so cutting its length off the source leaves the
            // number: "1.5em" gives "1.5".
            EXPECT_TRUE(isPlainNumber(value.source.substr(0, value.source.size() - token.value.size()))) << context;
        } else if (token.kind == TokenKind::Number) {
            EXPECT_TRUE(isPlainNumber(value.source)) << context;
        } else if (token.kind == TokenKind::Percentage) {
            EXPECT_TRUE(isPlainNumber(value.source.substr(0, value.source.size() - 1))) << context;
        } else if (token.kind == TokenKind::Hash) {
            // Only three or six digits are accepted; a colour with alpha has to arrive as rgba().
            EXPECT_TRUE(token.value.size() == 6 || token.value.size() == 3) << context;
        }
    }
}

void lowerEveryDeclaration(const std::string& text) {
    const ParsedRules parsed = parseStyleSheet(text);
    CustomProperties scope;
    // All names are declared before the first declaration is lowered, so a reference may come
    // earlier in the sheet than its declaration.
    declareAll(parsed.rules, scope);
    const LoweringOptions options;
    std::size_t count = 0;
    // A lambda cannot name itself while its type is deduced, so it receives itself as an argument
    // to go into nested rules. A failed ASSERT inside leaves just the current call.
    auto walk = [&](const Rules& rules, auto& self) -> void {
        for (const Rule& rule : rules) {
            // No rule colour is passed, so declarations that need one for currentcolor are dropped
            // and not checked here.
            const DeclarationContext context{options, scope, nullptr, 12};
            std::vector<LoweredDeclaration> out;
            std::vector<DroppedPiece> dropped;
            for (const Declaration& declaration : rule.declarations) lowerDeclaration(declaration, context, out, dropped);
            for (const LoweredDeclaration& declaration : out) {
                const std::string context = std::string(declaration.property) + ": " + declaration.value;
                const FilterProperty* property = filterProperty(declaration.property);
                // Has to be an ASSERT, because the next line dereferences the pointer.
                ASSERT_NE(property, nullptr) << context;
                EXPECT_NE(property->shape, ValueShape::NotRead) << context;
                // A semicolon inside a value could end the declaration early when a reader splits
                // the text there.
                EXPECT_EQ(declaration.value.find(';'), std::string::npos) << context;
                expectReadable(parseComponentValueList(declaration.value).values, context);
                ++count;
            }
            self(rule.rules, self);
        }
    };
    walk(parsed.rules, walk);
    // Keeps the test from passing on nothing: an empty parse would run none of the checks above.
    EXPECT_GT(count, 1000u);
}

TEST(CorpusDeclarations, BootstrapLowersToWhatTheFilterReads) {
    CSSFILTER_READ_CORPUS_OR_SKIP(text, "bootstrap/dist/css/bootstrap.css");
    lowerEveryDeclaration(text);
}

TEST(CorpusDeclarations, BulmaLowersToWhatTheFilterReads) {
    CSSFILTER_READ_CORPUS_OR_SKIP(text, "bulma/css/bulma.css");
    lowerEveryDeclaration(text);
}

}  // namespace
}  // namespace cssfilter::lower
