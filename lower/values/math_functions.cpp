/*
 * Computes a math function by recursive descent over its component values, working out each result
 * as it reads and building no tree. evaluateMath clears the reason and starts evaluateAt, which
 * has a MathReader read the comma-separated sums, brings them to one kind and picks the result by
 * the function's name. Sums are read from products and products from values, and a value that is a
 * parenthesised block or another math function starts a new reader one level down. The levels
 * share one reason string, and a failure at any level ends the whole evaluation.
 */
#include "lower/values/math_functions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ascii.h"

namespace cssfilter::lower {
namespace {

// Nesting deeper than this is refused rather than recursed into.
constexpr int kMaxNesting = 32;

// Plurals, to fit reasons such as "adds lengths and percentages".
const char* kindName(QuantityKind kind) {
    switch (kind) {
        case QuantityKind::Number: return "numbers";
        case QuantityKind::Length: return "lengths";
        case QuantityKind::Em: return "ems";
        case QuantityKind::Percent: return "percentages";
    }
    return "values";
}

bool isDelim(const ComponentValue& value, char c) {
    return value.isToken(TokenKind::Delim) && value.token.value.size() == 1 && value.token.value[0] == c;
}

// Brings two quantities to one kind where the font size allows it (ems to
// points); false when their kinds stay apart.
bool unifyKinds(Quantity& a, Quantity& b, const UnitContext& context) {
    if (a.kind == b.kind) return true;
    if (!context.emPt) return false;
    auto inPoints = [&](Quantity q) {
        return q.kind == QuantityKind::Em ? Quantity{q.value * *context.emPt, QuantityKind::Length} : q;
    };
    // The conversion works on copies, so a false result leaves both quantities as they were. An em
    // against a percentage fails even with emPt set, and the reason then still names ems, not
    // lengths.
    const Quantity first = inPoints(a);
    const Quantity second = inPoints(b);
    if (first.kind != second.kind) return false;
    a = first;
    b = second;
    return true;
}

// A recursive-descent reader of one sum, over the arguments of a function
// or a parenthesised block, white space skipped.
class MathReader {
public:
    // The first item is taken from the walk at construction, so current_ is ready before any read.
    // The reader keeps references to the walk, the context and the reason, which must outlive it.
    MathReader(SubstitutedValues& items, const UnitContext& context, std::string& reason, int depth)
        : items_(items), context_(context), reason_(reason), depth_(depth), current_(items.next()) {}

    // The sums between commas (one for calc(), several for min() and the rest).
    std::optional<std::vector<Quantity>> readArguments() {
        std::vector<Quantity> arguments;
        while (true) {
            // An empty list or a trailing comma fails in readValue, which finds no item there, so
            // a returned list holds at least one quantity.
            auto sum = readSum();
            if (!sum) return std::nullopt;
            arguments.push_back(*sum);
            skipWhiteSpace();
            if (atEnd()) return arguments;
            // Two values with no operator between them, as in "1px 2px", end up here: the sum
            // stops at the second one.
            if (!current_->isToken(TokenKind::Comma)) return fail("is malformed");
            advance();
        }
    }

private:
    std::optional<Quantity> readSum() {
        auto total = readProduct();
        while (total) {
            skipWhiteSpace();
            if (atEnd() || !(isDelim(*current_, '+') || isDelim(*current_, '-'))) return total;
            const bool minus = isDelim(*current_, '-');
            advance();
            auto term = readProduct();
            if (!term) return std::nullopt;
            // With emPt at 10, 1.5em + 2px adds 15 and 1.5 and gives 16.5 points. Without emPt the
            // kinds stay apart and the sum fails.
            if (!unifyKinds(*total, *term, context_)) {
                return fail(std::string("adds ") + kindName(total->kind) + " and " + kindName(term->kind));
            }
            total->value += minus ? -term->value : term->value;
        }
        return total;
    }

    // Products are read whole before readSum adds them, which gives * and / their precedence: 2 +
    // 3 * 4 adds 2 and 12. Operators of equal rank apply from left to right.
    std::optional<Quantity> readProduct() {
        auto product = readValue();
        while (product) {
            skipWhiteSpace();
            if (atEnd() || !(isDelim(*current_, '*') || isDelim(*current_, '/'))) return product;
            const bool divide = isDelim(*current_, '/');
            advance();
            auto factor = readValue();
            if (!factor) return std::nullopt;
            if (divide) {
                if (factor->kind != QuantityKind::Number) return fail("divides by a length");
                if (factor->value == 0) return fail("divides by zero");
                product->value /= factor->value;
            } else if (product->kind == QuantityKind::Number) {
                // A plain number on the left takes the kind of the right side: 2 * 3em is 6em. At
                // most one factor may have a kind other than Number.
                product = Quantity{product->value * factor->value, factor->kind};
            } else if (factor->kind == QuantityKind::Number) {
                product->value *= factor->value;
            } else {
                return fail("multiplies two lengths");
            }
        }
        return product;
    }

    std::optional<Quantity> readValue() {
        skipWhiteSpace();
        if (atEnd()) return fail("is malformed");
        // The item is still used after advance() has moved on, so the walk must keep an item it
        // handed out alive past the next call.
        const ComponentValue& item = *current_;
        advance();
        if (item.isToken(TokenKind::Number)) return Quantity{item.token.number, QuantityKind::Number};
        if (item.isToken(TokenKind::Percentage)) return Quantity{item.token.number, QuantityKind::Percent};
        if (item.isToken(TokenKind::Dimension)) {
            auto quantity = quantityOfDimension(item.token.number, item.token.value, context_);
            if (!quantity) return fail("uses the unit " + lowerCopy(item.token.value));
            return quantity;
        }
        // Only round brackets group; another kind of block falls through to the failure at the
        // end, which quotes the item as written.
        if (item.kind == ComponentValue::Kind::Block && item.token.kind == TokenKind::OpenParen) {
            return nested(item);
        }
        if (isMathFunction(item)) return evaluateNested(item);
        return fail("holds " + std::string(item.source));
    }

    std::optional<Quantity> nested(const ComponentValue& block) {
        // Blocks and functions count against the same limit, so mixing the two does not allow
        // deeper recursion.
        if (depth_ >= kMaxNesting) return fail("is nested too deeply");
        SubstitutedValues items = items_.inside(block);
        MathReader inner(items, context_, reason_, depth_ + 1);
        auto arguments = inner.readArguments();
        if (!arguments) return std::nullopt;
        // Brackets must hold a single sum, so "(1px, 2px)" is malformed even inside min().
        if (arguments->size() != 1) return fail("is malformed");
        return arguments->front();
    }

    // Only declared here because the recursion is mutual: evaluateAt creates a MathReader, and
    // this calls evaluateAt.
    std::optional<Quantity> evaluateNested(const ComponentValue& function);

    void advance() { current_ = items_.next(); }
    void skipWhiteSpace() {
        while (!atEnd() && current_->isToken(TokenKind::Whitespace)) advance();
    }
    bool atEnd() const { return current_ == nullptr; }
    // The first reason is kept. Returning nullopt_t lets one helper serve both the single-quantity
    // and the list results.
    std::nullopt_t fail(const std::string& what) {
        if (reason_.empty()) reason_ = "the math function " + what;
        return std::nullopt;
    }

    SubstitutedValues& items_;
    const UnitContext& context_;
    std::string& reason_;
    int depth_;
    const ComponentValue* current_;  // the item read next; nullptr at the end
};

std::optional<Quantity> evaluateAt(const ComponentValue& function, SubstitutedValues& arguments,
                                   const UnitContext& context, std::string& reason, int depth) {
    if (depth >= kMaxNesting) {
        reason = "the math function is nested too deeply";
        return std::nullopt;
    }
    // Lower-cased because isMathFunction accepts any letter case, while the comparisons below are
    // exact.
    const std::string name = lowerCopy(function.token.value);
    MathReader reader(arguments, context, reason, depth + 1);
    auto sums = reader.readArguments();
    if (!sums) return std::nullopt;
    std::vector<Quantity>& values = *sums;
    // Take min(1em, 2em, 30pt) with emPt at 10. The first two agree as ems; 30pt then turns the
    // first into 10pt but leaves the second at 2em. The second pass makes that 20pt, without which
    // 2 would be compared with 10 as bare numbers.
    for (Quantity& value : values) {
        if (!unifyKinds(values.front(), value, context)) {
            reason = name + "() compares " + kindName(values.front().kind) + " and " + kindName(value.kind);
            return std::nullopt;
        }
    }
    // A later argument may have turned the first from ems into points.
    for (Quantity& value : values) unifyKinds(values.front(), value, context);
    auto byValue = [](const Quantity& a, const Quantity& b) { return a.value < b.value; };
    // calc() with several arguments, or clamp() with other than three, passes these tests and is
    // refused at the end. min() and max() take one argument or more.
    if (name == "calc" && values.size() == 1) return values.front();
    if (name == "min") return *std::min_element(values.begin(), values.end(), byValue);
    if (name == "max") return *std::max_element(values.begin(), values.end(), byValue);
    if (name == "clamp" && values.size() == 3) {
        // clamp(MIN, VAL, MAX) is max(MIN, min(VAL, MAX)): MIN wins over MAX.
        Quantity result = values[1];
        // clamp(20pt, 15pt, 10pt) takes min(15, 10) = 10 and then max(20, 10) = 20. The kind comes
        // from the copied middle value, which by now all three share.
        result.value = std::max(values[0].value, std::min(values[1].value, values[2].value));
        return result;
    }
    reason = name + "() takes other arguments";
    return std::nullopt;
}

std::optional<Quantity> MathReader::evaluateNested(const ComponentValue& function) {
    SubstitutedValues arguments = items_.inside(function);
    // The depth is passed on unchanged, since evaluateAt adds the level itself for the reader it
    // creates.
    return evaluateAt(function, arguments, context_, reason_, depth_);
}

}  // namespace

bool isMathFunction(const ComponentValue& value) {
    if (value.kind != ComponentValue::Kind::Function) return false;
    const std::string_view name = value.token.value;
    return equalsIgnoringCase(name, "calc") || equalsIgnoringCase(name, "min") ||
           equalsIgnoringCase(name, "max") || equalsIgnoringCase(name, "clamp");
}

std::optional<Quantity> evaluateMath(const ComponentValue& function, const UnitContext& context,
                                     std::string& reason) {
    // The temporary walk lives until the call returns, as long as the readers refer to it.
    return evaluateMath(function, SubstitutedValues(function.children), context, reason);
}

std::optional<Quantity> evaluateMath(const ComponentValue& function, SubstitutedValues&& arguments,
                                     const UnitContext& context, std::string& reason) {
    // Must come first: fail() writes only into an empty reason, so leftover text would hide the
    // new one.
    reason.clear();
    auto result = evaluateAt(function, arguments, context, reason, 0);
    // The steps do not check for overflow themselves, so an infinity or NaN that reaches the final
    // result is refused here.
    if (result && !std::isfinite(result->value)) {
        reason = "the math function gives no finite number";
        return std::nullopt;
    }
    return result;
}

}  // namespace cssfilter::lower
