/*
 * Evaluates a parsed @supports prelude by recursive descent over its component values. Conditions
 * and parenthesised parts call each other down to single declarations, which the caller's test
 * judges. An empty optional carries a syntax error upward, while a flag shared by the whole
 * evaluation remembers whether the test refused a declaration; the entry point consults both.
 */
#include "lower/rules/supports_condition.h"

#include <optional>

#include "lower/rules/component_cursor.h"
#include "lower/syntax/css_parser.h"

namespace cssfilter::lower {
namespace {

class SupportsEvaluator {
public:
    explicit SupportsEvaluator(const DeclarationTest& readsDeclaration) : readsDeclaration_(readsDeclaration) {}

    // Empty when the condition does not parse.
    std::optional<bool> condition(ComponentCursor& cursor) {
        // Negates exactly one operand and returns, so anything after it stays in the cursor for
        // the caller's atEnd() check.
        if (cursor.takeIdent("not")) {
            std::optional<bool> inner = inParens(cursor);
            if (!inner) return std::nullopt;
            return !*inner;
        }
        std::optional<bool> result = inParens(cursor);
        if (!result) return std::nullopt;
        bool sawAnd = false;
        bool sawOr = false;
        for (;;) {
            bool isAnd = cursor.takeIdent("and");
            bool isOr = !isAnd && cursor.takeIdent("or");
            if (!isAnd && !isOr) return result;
            sawAnd = sawAnd || isAnd;
            sawOr = sawOr || isOr;
            // Neither word binds tighter, so `(a) and (b) or (c)` at one level does not parse; it
            // needs inner parentheses.
            if (sawAnd && sawOr) return std::nullopt;
            // Read before combining, without short-circuiting: the cursor must move past the
            // operand, and its declarations must reach allRead_, even when the result is already
            // settled.
            std::optional<bool> next = inParens(cursor);
            if (!next) return std::nullopt;
            result = isAnd ? (*result && *next) : (*result || *next);
        }
    }

    // Every declaration the condition names is one the filter reads.
    bool namesOnlyReadDeclarations() const { return allRead_; }

private:
    std::optional<bool> inParens(ComponentCursor& cursor) {
        const ComponentValue* value = cursor.next();
        if (value == nullptr) return std::nullopt;
        if (value->kind == ComponentValue::Kind::Function) return false;
        if (value->kind != ComponentValue::Kind::Block || value->token.kind != TokenKind::OpenParen)
            return std::nullopt;
        ComponentCursor inside(value->children);
        const ComponentValue* first = inside.peek();
        if (first == nullptr) return false;
        bool nested = first->kind == ComponentValue::Kind::Block ||
                      (first->isToken(TokenKind::Ident) && equalsIgnoringCase(first->token.value, "not"));
        if (nested) {
            std::optional<bool> result = condition(inside);
            if (result && inside.atEnd()) return result;
            return false;  // general-enclosed
        }
        return declaration(*value);
    }

    bool declaration(const ComponentValue& parens) {
        std::string_view inner = parens.source.substr(1);
        if (!inner.empty() && inner.back() == ')') inner.remove_suffix(1);
        const ParsedPiece<Declaration> parsed = parseOneDeclaration(inner);
        if (!parsed || parsed->value().empty()) return false;
        bool read = readsDeclaration_(*parsed);
        // Once false it stays false. For a refused declaration D, `not (D)` evaluates to true, yet
        // this flag makes the whole condition fail.
        allRead_ = allRead_ && read;
        return read;
    }

    const DeclarationTest& readsDeclaration_;
    bool allRead_ = true;
};

}  // namespace

bool supportsConditionHolds(const ComponentValues& prelude, const DeclarationTest& readsDeclaration) {
    SupportsEvaluator evaluator(readsDeclaration);
    ComponentCursor cursor(prelude);
    std::optional<bool> result = evaluator.condition(cursor);
    if (!result || !cursor.atEnd()) return false;
    return *result && evaluator.namesOnlyReadDeclarations();
}

}  // namespace cssfilter::lower
